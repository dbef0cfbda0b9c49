#include "model/PeriodStringFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

#include "model/DateFunctions.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {

UDate toUDate(TimeStamp t) { return (t + kReferenceDateUnixOffset) * 1000.0; }

std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// First letter of every word upper case, the others lower case, by the locale's rules.
icu::UnicodeString capitalized(icu::UnicodeString s, const icu::Locale& locale) {
    return s.toTitle(nullptr, locale);
}

std::string format(icu::DateFormat* formatter, TimeStamp date) {
    if (!formatter) return {};
    formatter->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    formatter->format(toUDate(date), text);
    return utf8(text);
}

const std::u16string_view kYearAbbreviation = u"\u202F\u0433.";

enum class DateStyle { longDate, weekdayAndDay };

// The formatter of a style for a locale. Making one costs far more than formatting with it (a
// list of years of days asks for thousands of headers), and ICU's formatters are not to be used
// by two threads at once: each thread keeps its own, for the last locale it used.
icu::DateFormat* formatterFor(DateStyle style, const icu::Locale& locale) {
    struct Cached {
        std::string locale;
        std::unique_ptr<icu::DateFormat> formatter;
    };
    thread_local Cached cache[2];
    Cached& cached = cache[style == DateStyle::longDate ? 0 : 1];
    if (cached.formatter && cached.locale == locale.getName()) return cached.formatter.get();
    if (style == DateStyle::longDate) {
        cached.formatter.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kLong, locale));
    } else {
        UErrorCode status = U_ZERO_ERROR;
        auto formatter = std::make_unique<icu::SimpleDateFormat>(u"EEEE, dd", locale, status);
        cached.formatter.reset(U_SUCCESS(status) ? formatter.release() : nullptr);
    }
    cached.locale = locale.getName();
    return cached.formatter.get();
}

}  // namespace

std::string longDateText(TimeStamp date, const icu::Locale& locale) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(format(formatterFor(DateStyle::longDate, locale), date));
    const icu::UnicodeString abbreviation(kYearAbbreviation.data(),
                                          static_cast<int32_t>(kYearAbbreviation.size()));
    if (text.endsWith(abbreviation)) text.findAndReplace(abbreviation, icu::UnicodeString());
    return utf8(text);
}

std::string IcuPeriodStringFormatter::dayText(TimeStamp date, DayStringFormat format,
                                                         const icu::Locale& locale) const {
    if (format == DayStringFormat::full) return longDateText(date, locale);
    auto* formatter = formatterFor(DateStyle::weekdayAndDay, locale);
    if (!formatter) return {};
    return utf8(capitalized(icu::UnicodeString::fromUTF8(purso::format(formatter, date)), locale));
}

std::string IcuPeriodStringFormatter::dayText(int year, int month, int day,
                                                         DayStringFormat format,
                                                         const icu::Locale& locale) const {
    const auto date = makeTimeStamp(year, month, day);
    return date ? dayText(*date, format, locale) : std::string();
}

std::string IcuPeriodStringFormatter::monthText(int year, int month,
                                                           const icu::Locale& locale) const {
    icu::UnicodeString name;
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(locale, status);
    if (U_SUCCESS(status) && month >= 1 && month <= 12) {
        int32_t count = 0;
        const icu::UnicodeString* names =
            symbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
        if (names && month <= count) name = capitalized(names[month - 1], locale);
    }
    return utf8(name) + " " + std::to_string(year);
}

std::string IcuPeriodStringFormatter::intervalText(TimeStamp start, TimeStamp end,
                                                              const icu::Locale& locale) const {
    const std::string startText = longDateText(start, locale);
    const std::string endText = longDateText(end, locale);
    return startText == endText ? startText : startText + " - " + endText;
}

std::string IcuPeriodStringFormatter::periodTypeName(const PeriodType& type) const {
    if (type.isAllRecords()) return localizedText("Periods", "allRecords");
    if (type.asCustom()) return localizedText("Periods", "custom");
    switch (*type.asPeriod()) {
        case Period::allRecordsUntilNow: return localizedText("Periods", "allRecordsUntilNow");
        case Period::today: return localizedText("Periods", "today");
        case Period::yesterday: return localizedText("Periods", "yesterday");
        case Period::thisWeek: return localizedText("Periods", "thisWeek");
        case Period::lastWeek: return localizedText("Periods", "lastWeek");
        case Period::thisMonth: return localizedText("Periods", "thisMonth");
        case Period::lastMonth: return localizedText("Periods", "lastMonth");
        case Period::thisYear: return localizedText("Periods", "thisYear");
        case Period::lastYear: return localizedText("Periods", "lastYear");
    }
    return {};
}

}  // namespace purso
