#pragma once

#include <memory>
#include <string>

#include "entry/AmountStringFormatter.h"
#include "settings/SettingsStorage.h"

namespace purso {

// Every amount the user sees goes through this: the user's chosen style, read at each call so a
// change on the settings screen shows in the next text drawn.
class ActualFormatAmountStringFormatter {
public:
    virtual ~ActualFormatAmountStringFormatter() = default;
    virtual const AmountStringFormatGetter& getter() const = 0;
    virtual const AmountStringFormatter& formatter() const = 0;
    virtual std::string amountText(double amount) const = 0;
};

}  // namespace purso
