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
    // The categories whose entries are wanted. No ids: no category is wanted and nothing matches
    // (a filter whose categories have all gone), which is not the same as no category filter.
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

// Which of a category's entries a batch change takes by their subcategory: any, only those
// without one, or those of one subcategory.
struct SubcategoryChoice {
    enum class Kind { any, none, one };
    Kind kind = Kind::any;
    std::optional<Identifier<Subcategory>> id;  // `one` only

    static SubcategoryChoice any() { return {}; }
    static SubcategoryChoice none() { return {Kind::none, std::nullopt}; }
    static SubcategoryChoice one(Identifier<Subcategory> id) { return {Kind::one, std::move(id)}; }

    friend bool operator==(const SubcategoryChoice&, const SubcategoryChoice&) = default;
};

// Which entries a batch change takes.
struct BatchFetchPredicate {
    Identifier<Category> categoryId;
    SubcategoryChoice subcategory;
    std::optional<Interval> interval;
    std::optional<std::string> noteContains;

    friend bool operator==(const BatchFetchPredicate&, const BatchFetchPredicate&) = default;
};

// A query result as delivered: shared and immutable, so a cached answer costs no copy.
using RecordArray = std::shared_ptr<const std::vector<Record>>;

}  // namespace purso
