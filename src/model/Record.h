#pragma once

#include <optional>
#include <string>

#include "model/Category.h"
#include "model/Day.h"
#include "model/Interval.h"
#include "model/Shared.h"

namespace purso {

// One entry of the journal. Records themselves have no equality: compare identifiers or data.
// The category, subcategory, day and month are held shared: the entries of one query hold one
// copy of each, so a list of a million entries costs about a hundred bytes an entry.
struct Record {
    struct Data {
        double amount = 0;  // negative: expense, positive: income
        Shared<Category> category;
        SharedOptional<Subcategory> subcategory;
        std::optional<std::string> note;  // absent and empty are different
        TimeStamp date = 0;

        friend bool operator==(const Data&, const Data&) = default;
    };

    Identifier<Record> id;
    Data data;
    Shared<Day> day;
    Shared<Month> month;
};

}  // namespace purso
