#pragma once

#include <string>

#include "storage/RecordFetchPredicate.h"

namespace purso {

// A category filter as the report and export screens name it: all categories, or count of the
// totalCount categories.
struct CategoryPredicateType {
    enum class Kind { predicate, all };

    Kind kind = Kind::all;
    int count = 0;
    int totalCount = 0;

    static CategoryPredicateType predicate(int count, int totalCount) { return {Kind::predicate, count, totalCount}; }
    static CategoryPredicateType all() { return {Kind::all, 0, 0}; }

    friend bool operator==(const CategoryPredicateType&, const CategoryPredicateType&) = default;
};

// The filter of a query: all categories when it has no category part.
CategoryPredicateType categoryPredicateType(const RecordFetchPredicate& predicate);

// "ReportFlow"/"allCategories", or "ReportFlow"/"mOfNCategories" with the two counts.
std::string categoryPredicateText(const CategoryPredicateType& type);

}  // namespace purso
