#include "reports/NoneSubcategory.h"

#include "text/LocalizedText.h"

namespace purso {

Subcategory noneSubcategory(const Category& category) {
    return {Identifier<Subcategory>(category.id.rawValue()), {localizedText("Common", "noneSubcategory")}};
}

bool isNoneSubcategory(const Subcategory& subcategory, const Category& category) {
    return subcategory.id.rawValue() == category.id.rawValue() &&
           subcategory.data.name == localizedText("Common", "noneSubcategory");
}

}  // namespace purso
