#pragma once

#include <optional>
#include <string>

#include "model/Category.h"
#include "model/Day.h"
#include "model/Interval.h"

namespace purso {

// One entry of the journal. Records themselves have no equality: compare identifiers or data.
struct Record {
    struct Data {
        double amount = 0;  // negative: expense, positive: income
        Category category;
        std::optional<Subcategory> subcategory;
        std::optional<std::string> note;  // absent and empty are different
        TimeStamp date = 0;

        friend bool operator==(const Data&, const Data&) = default;
    };

    Identifier<Record> id;
    Data data;
    Day day;
    Month month;
};

}  // namespace purso
