#pragma once

#include <string>

#include <unicode/locid.h>

namespace purso {

// Turns an amount into the text the user sees, in an explicitly given style and locale.
class AmountStringFormatter {
public:
    virtual ~AmountStringFormatter() = default;
    virtual std::string amountText(double amount, bool isCurrency, const icu::Locale& locale) const = 0;
};

}  // namespace purso
