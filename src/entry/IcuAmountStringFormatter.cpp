#include "entry/IcuAmountStringFormatter.h"

#include <fmt/core.h>
#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>

#include <cmath>
#include <memory>

namespace purso {

namespace {

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string plainText(double amount, const icu::Locale& locale, UErrorCode& status) {
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) return {};
    symbols.setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, icu::UnicodeString(u" "));
    const int fractionDigits = amount == std::round(amount) ? 0 : 2;
    // ON_ALIGNED keeps the locale's group sizes but groups every amount that has enough digits,
    // also in locales (Spanish, POSIX) that leave four-digit or all numbers ungrouped.
    const auto formatter = icu::number::NumberFormatter::withLocale(locale)
                               .symbols(symbols)
                               .grouping(UNUM_GROUPING_ON_ALIGNED)
                               .precision(icu::number::Precision::fixedFraction(fractionDigits));
    return utf8(formatter.formatDouble(amount, status).toString(status));
}

std::string currencyText(double amount, const icu::Locale& locale, UErrorCode& status) {
    const std::unique_ptr<icu::NumberFormat> formatter(
        icu::NumberFormat::createCurrencyInstance(locale, status));
    if (U_FAILURE(status) || !formatter) return {};
    icu::UnicodeString text;
    formatter->format(amount, text);
    return utf8(text);
}

}  // namespace

std::string IcuAmountStringFormatter::amountText(double amount, bool isCurrency,
                                                            const icu::Locale& locale) const {
    // A negative zero (a new expense with nothing typed) would show as "-0".
    if (amount == 0) amount = 0;
    UErrorCode status = U_ZERO_ERROR;
    std::string text = isCurrency ? currencyText(amount, locale, status) : plainText(amount, locale, status);
    if (U_FAILURE(status) || text.empty()) return fmt::format("{}", amount);
    return text;
}

std::optional<std::string> currencyCode(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> formatter(icu::NumberFormat::createCurrencyInstance(locale, status));
    if (U_FAILURE(status) || !formatter) return std::nullopt;
    const char16_t* code = formatter->getCurrency();
    if (!code || !*code) return std::nullopt;
    std::string text;
    icu::UnicodeString(code).toUTF8String(text);
    return text;
}

}  // namespace purso
