#pragma once

#include <optional>
#include <string>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "kit/Cell.h"
#include "model/Record.h"

namespace purso {

// One entry row of an entry list.
struct RecordCellViewModel {
    std::string category;  // "Food" or "Food: Bakery"
    std::optional<std::string> note;
    std::string amount;    // the user's amount format, no plus sign
    bool isPositive = false;

    static RecordCellViewModel make(const Record& record, const ActualFormatAmountStringFormatter& formatter);

    // Category line, the note under it when there is one, the amount on the right in green for
    // income and red otherwise (0 included); 50 points high with a note, 44 without.
    Cell cell() const;

    friend bool operator==(const RecordCellViewModel&, const RecordCellViewModel&) = default;
};

}  // namespace purso
