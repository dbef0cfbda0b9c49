#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Interval.h"
#include "model/Record.h"

namespace purso {

// Which entries a report, an export or a backup wants.
struct RecordFetchPredicate {
    struct CategoryPredicate {
        std::vector<Identifier<Category>> ids;  // in the chooser's order
        int totalCount = 0;                     // for display; the store ignores it
        friend bool operator==(const CategoryPredicate&, const CategoryPredicate&) = default;
    };

    std::optional<Interval> interval;
    std::optional<CategoryPredicate> categoryPredicate;

    friend bool operator==(const RecordFetchPredicate&, const RecordFetchPredicate&) = default;
};

// The text under which a query's result is cached: equal for equal queries, different otherwise.
std::string cacheKey(const RecordFetchPredicate& predicate);

// Which entries a batch change takes.
struct BatchFetchPredicate {
    Identifier<Category> categoryId;
    std::optional<Identifier<Subcategory>> subcategoryId;
    std::optional<Interval> interval;
    std::optional<std::string> noteContains;
};

// A query result as delivered: shared and immutable, so a cached answer costs no copy.
using RecordArray = std::shared_ptr<const std::vector<Record>>;

}  // namespace purso
