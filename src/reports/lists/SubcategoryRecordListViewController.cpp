#include "reports/lists/SubcategoryRecordListViewController.h"

#include "reports/NoneSubcategory.h"

namespace purso {

SubcategoryRecordListViewController::SubcategoryRecordListViewController(SubcategoryRecordListScreen::Input input,
                                                                         const PresentationServices& services)
    : GenericReportPredicateRecordListViewController(
          std::make_shared<const SubcategoryRecordListScreen::Input>(input), services, true) {
    setTitle(input.subcategory ? input.subcategory->data.name : noneSubcategory(input.category).data.name);
}

}  // namespace purso
