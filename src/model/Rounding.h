#pragma once

namespace purso {

// The double nearest to `value` printed with `digits` fraction digits ("%.2f" with a point,
// whatever the user's locale). Amounts use 2 digits, report percentages 1. A value that cannot
// be printed and read back (not finite) comes back unchanged.
double roundToFractionDigits(double value, int digits);

}  // namespace purso
