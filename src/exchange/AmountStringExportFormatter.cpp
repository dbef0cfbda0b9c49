#include "exchange/AmountStringExportFormatter.h"

#include <locale.h>

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace purso {

namespace {

// strtod_l's locale: the C locale whatever setlocale has chosen for the process.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

void AmountStringExportFormatter::append(double amount, std::string& out) {
    // to_chars with a precision writes what printf's "%.2f" writes in the C locale.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::fixed, 2);
    std::string_view text(buffer, result.ptr - buffer);
    if (text.ends_with(".00")) text.remove_suffix(3);
    out.append(text);
}

std::string AmountStringExportFormatter::string(double amount) {
    std::string out;
    append(amount, out);
    return out;
}

std::optional<double> AmountStringExportFormatter::amount(std::string_view field) {
    // strtod would skip leading white space; the field must be the number and nothing else.
    if (field.empty() || std::isspace(static_cast<unsigned char>(field.front()))) return std::nullopt;
    // strtod needs a terminated text; amount fields are short.
    char small[64];
    std::string large;
    const char* text = nullptr;
    if (field.size() < sizeof small) {
        field.copy(small, field.size());
        small[field.size()] = '\0';
        text = small;
    } else {
        large.assign(field);
        text = large.c_str();
    }
    char* end = nullptr;
    const double value = strtod_l(text, &end, cLocale());
    // A NUL inside the field ends strtod's text early and so counts as something left over.
    if (end == text || end != text + field.size()) return std::nullopt;
    return value;
}

}  // namespace purso
