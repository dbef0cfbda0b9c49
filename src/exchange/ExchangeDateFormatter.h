#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/Interval.h"

namespace purso {

// Date and time as "yyyy-MM-dd HH:mm:ss" in GMT, the form of the exchange file's date field and
// of the time in backup names. Plain arithmetic rather than a locale's date formatter: the
// pattern is fixed, its digits are ASCII, and an import reads a million of them.
class ExchangeDateFormatter {
public:
    // Appends the text of the time stamp; fractions of a second are dropped (rounded down).
    static void append(TimeStamp date, std::string& out);
    static std::string string(TimeStamp date);

    // Exactly the pattern: four-digit year, two-digit month, day, hour (0-23), minute and second,
    // naming a real date. Nothing otherwise.
    static std::optional<TimeStamp> date(std::string_view text);
};

}  // namespace purso
