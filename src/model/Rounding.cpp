#include "model/Rounding.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace purso {

double roundToFractionDigits(double value, int digits) {
    if (!std::isfinite(value) || digits < 0) return value;
    // to_chars and from_chars never consult the locale; the buffer fits the largest double
    // printed in fixed notation with any sensible number of digits.
    char text[400];
    const auto printed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
    if (printed.ec != std::errc()) return value;
    double result = 0;
    const auto read = std::from_chars(text, printed.ptr, result);
    if (read.ec != std::errc()) return value;
    return result;
}

}  // namespace purso
