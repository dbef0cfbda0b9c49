#include <gtest/gtest.h>

#include "model/DateFunctions.h"
#include "model/PeriodStringFormatter.h"
#include "text/LocalizedText.h"

namespace purso {
namespace {

TimeStamp at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *makeTimeStamp(y, mo, d, h, mi, s);
}

const icu::Locale kEnglish("en_US");
const icu::Locale kRussian("ru_RU");

struct DayCase {
    const icu::Locale* locale;
    TimeStamp date;
    DayStringFormat format;
    const char* expected;
};

TEST(PeriodStringFormatter, DayTexts) {
    const IcuPeriodStringFormatter texts;
    const DayCase cases[] = {
        {&kEnglish, at(2025, 5, 5, 23, 30), DayStringFormat::short_, "Monday, 05"},
        {&kRussian, at(2025, 5, 5, 23, 30), DayStringFormat::short_, "Понедельник, 05"},
        {&kEnglish, at(2025, 5, 5, 23, 30), DayStringFormat::full, "May 5, 2025"},
        // The trailing "г." of a Russian long date goes.
        {&kRussian, at(2025, 5, 5, 0, 0), DayStringFormat::full, "5 мая 2025"},
        {&kEnglish, at(1999, 12, 31, 23, 59, 59), DayStringFormat::full, "December 31, 1999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts.dayText(c.date, c.format, *c.locale), c.expected) << c.expected;

    EXPECT_EQ(texts.dayText(2025, 5, 5, DayStringFormat::full, kEnglish), "May 5, 2025");
    EXPECT_EQ(texts.dayText(2025, 2, 30, DayStringFormat::full, kEnglish), "");
    EXPECT_EQ(texts.dayText(2025, 0, 1, DayStringFormat::short_, kRussian), "");
}

TEST(PeriodStringFormatter, MonthTexts) {
    const IcuPeriodStringFormatter texts;
    EXPECT_EQ(texts.monthText(2025, 5, kEnglish), "May 2025");
    // Stand-alone (nominative) name, capitalised.
    EXPECT_EQ(texts.monthText(2025, 5, kRussian), "Май 2025");
    EXPECT_EQ(texts.monthText(12345, 1, kRussian), "Январь 12345");
    EXPECT_EQ(texts.monthText(2025, 13, kEnglish), " 2025");
    EXPECT_EQ(texts.monthText(2025, 0, kEnglish), " 2025");
}

TEST(PeriodStringFormatter, IntervalTexts) {
    const IcuPeriodStringFormatter texts;
    EXPECT_EQ(texts.intervalText(at(2025, 5, 1), at(2025, 5, 1, 23, 59, 59), kEnglish), "May 1, 2025");
    EXPECT_EQ(texts.intervalText(at(2025, 5, 1), at(2025, 5, 31, 23, 59, 59), kEnglish),
              "May 1, 2025 - May 31, 2025");
    EXPECT_EQ(texts.intervalText(at(2024, 12, 1), at(2025, 1, 31, 23, 59, 59), kRussian),
              "1 декабря 2024 - 31 января 2025");
}

TEST(PeriodStringFormatter, PeriodTypeNamesComeFromThePeriodsTable) {
    const IcuPeriodStringFormatter texts;
    setCurrentLanguage("en");
    EXPECT_EQ(texts.periodTypeName(PeriodType::allRecords()), localizedText("Periods", "allRecords"));
    EXPECT_EQ(texts.periodTypeName(PeriodType::custom({0, 1})), localizedText("Periods", "custom"));
    const std::pair<Period, const char*> keys[] = {
        {Period::allRecordsUntilNow, "allRecordsUntilNow"}, {Period::today, "today"},
        {Period::yesterday, "yesterday"}, {Period::thisWeek, "thisWeek"}, {Period::lastWeek, "lastWeek"},
        {Period::thisMonth, "thisMonth"}, {Period::lastMonth, "lastMonth"}, {Period::thisYear, "thisYear"},
        {Period::lastYear, "lastYear"}};
    for (const auto& [period, key] : keys) {
        const std::string name = texts.periodTypeName(PeriodType::period(period));
        EXPECT_EQ(name, localizedText("Periods", key));
        EXPECT_NE(name, key) << "missing text for " << key;
    }
}

}  // namespace
}  // namespace purso
