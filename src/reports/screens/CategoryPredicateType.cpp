#include "reports/screens/CategoryPredicateType.h"

#include <cstdint>

#include "text/LocalizedText.h"

namespace purso {

CategoryPredicateType categoryPredicateType(const RecordFetchPredicate& predicate) {
    if (!predicate.categoryPredicate) return CategoryPredicateType::all();
    const auto& categories = *predicate.categoryPredicate;
    return CategoryPredicateType::predicate(static_cast<int>(categories.ids.size()), categories.totalCount);
}

std::string categoryPredicateText(const CategoryPredicateType& type) {
    if (type.kind == CategoryPredicateType::Kind::all) return localizedText("ReportFlow", "allCategories");
    return localizedFormat("ReportFlow", "mOfNCategories",
                           {std::int64_t{type.count}, std::int64_t{type.totalCount}});
}

}  // namespace purso
