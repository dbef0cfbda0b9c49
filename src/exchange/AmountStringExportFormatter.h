#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace purso {

// The amount field of the exchange file: as C's "%.2f" writes it in the C locale, without a
// trailing ".00" (12.5 -> "12.50", 1000 -> "1000", -0.001 -> "-0"). Never depends on the
// process's locale, which a toolkit may have set to one with a decimal comma.
class AmountStringExportFormatter {
public:
    static void append(double amount, std::string& out);
    static std::string string(double amount);

    // The whole field as C's strtod reads it in the C locale (sign, digits, point, exponent, and
    // strtod's other forms). Nothing when the field is empty, starts with white space or has
    // anything left after the number.
    static std::optional<double> amount(std::string_view field);
};

}  // namespace purso
