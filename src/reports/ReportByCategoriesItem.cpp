#include "reports/ReportByCategoriesItem.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "model/Rounding.h"

namespace purso {

std::string percentageText(double fraction) {
    // + 0.0 turns a -0 into 0, so no row ever reads "-0.0%".
    const double percentage = roundToFractionDigits(fraction * 100, 1) + 0.0;
    char text[400];  // room for any double in fixed notation
    const auto printed = std::to_chars(text, text + sizeof text, percentage, std::chars_format::fixed);
    if (printed.ec != std::errc()) return {};
    std::string result(text, printed.ptr);
    if (std::isfinite(percentage) && result.find('.') == std::string::npos) result += ".0";
    return result;
}

ReportByCategoriesRow reportByCategoriesRow(const std::string& name, double value, double fraction) {
    const bool positive = value > 0;
    return {name + " - " + percentageText(fraction) + "%",
            positive ? palette::amountGreen : palette::amountRed, fraction,
            positive ? palette::barGreen : palette::barRed};
}

}  // namespace purso
