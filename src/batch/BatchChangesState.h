#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/Category.h"
#include "model/Period.h"
#include "model/Record.h"

namespace purso {

// What the batch changes screen holds while it is open: which entries to take, those the last
// reload found, and where they go. Nothing of it is stored; a new screen starts empty.
struct BatchChangesState {
    // The user's description of the entries: those of a category, of any of its subcategories,
    // of one of them or only those without one, whose note contains a text, within a period.
    struct Predicate {
        std::optional<Category> category;
        std::optional<Subcategory> subcategory;  // absent: any, unless withoutSubcategory
        bool withoutSubcategory = false;         // only entries without one; subcategory absent
        std::optional<std::string> noteContains;
        std::optional<PeriodType> period;
        friend bool operator==(const Predicate&, const Predicate&) = default;
    };
    // The category the entries move to and, optionally, its subcategory (none clears theirs).
    struct Change {
        std::optional<Category> category;
        std::optional<Subcategory> subcategory;
        friend bool operator==(const Change&, const Change&) = default;
    };

    Predicate predicate;
    std::vector<Record> records;
    Change change;
};

// A row of the batch changes screen. `recordsCount` carries the number of matched entries.
struct BatchChangesItem {
    enum class Kind { recordsCount, category, subcategory, noteContains, period, newCategory, newSubcategory, apply };
    Kind kind = Kind::category;
    std::size_t count = 0;  // recordsCount only

    static BatchChangesItem recordsCount(std::size_t n) { return {Kind::recordsCount, n}; }
    static BatchChangesItem of(Kind kind) { return {kind, 0}; }

    friend bool operator==(const BatchChangesItem&, const BatchChangesItem&) = default;
};

}  // namespace purso
