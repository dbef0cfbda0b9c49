#pragma once

#include <optional>
#include <string>

#include "entry/AmountStringFormatter.h"

namespace purso {

// ICU number formatting.
// - Plain: the locale's decimal separator, minus sign and group sizes, but always a plain space
//   (U+0020) between groups and grouping even where the locale would not group; no fraction
//   digits for a whole amount, two otherwise (1 234 567, 12,50, 0,10 in a comma locale).
// - Currency: the locale's currency with its symbol, digits and grouping.
// Zero is shown without a minus sign. When ICU gives no text, the shortest round-trip decimal
// text of the amount stands in.
class IcuAmountStringFormatter final : public AmountStringFormatter {
public:
    std::string amountText(double amount, bool isCurrency, const icu::Locale& locale) const override;
};

// The ISO 4217 code of the currency that the currency format shows in the locale ("EUR"; "XXX",
// no currency, where the locale has none), or nothing when ICU gives none.
std::optional<std::string> currencyCode(const icu::Locale& locale);

}  // namespace purso
