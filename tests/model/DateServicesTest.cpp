#include <gtest/gtest.h>
#include <unicode/gregocal.h>

#include <random>
#include <vector>

#include "model/DateFunctions.h"
#include "model/DateIntervalService.h"
#include "model/DateService.h"
#include "model/DayCounterService.h"
#include "support/FakeClock.h"

namespace purso {
namespace {

TimeStamp at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *makeTimeStamp(y, mo, d, h, mi, s);
}

TimeZone zone(const char* id) { return *TimeZone::named(id); }

TEST(DateFunctions, AgreeWithTheIcuCalendarInGmt) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(*icu::TimeZone::getGMT(), icu::Locale::getRoot(), status);
    calendar.setGregorianChange(-INFINITY, status);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> span(-3e10, 3e10);  // about 950 years either way
    for (int i = 0; i < 2000; ++i) {
        const TimeStamp t = i < 4 ? std::vector<double>{0, -0.5, -86400, 86399.999}[i] : span(random);
        calendar.setTime((t + kReferenceDateUnixOffset) * 1000.0, status);
        const Day::Data day = dayComponents(t);
        const TimeComponents time = timeComponents(t);
        ASSERT_EQ(day.year, calendar.get(UCAL_EXTENDED_YEAR, status)) << t;
        ASSERT_EQ(day.month, calendar.get(UCAL_MONTH, status) + 1) << t;
        ASSERT_EQ(day.day, calendar.get(UCAL_DATE, status)) << t;
        ASSERT_EQ(time.hour, calendar.get(UCAL_HOUR_OF_DAY, status)) << t;
        ASSERT_EQ(time.minute, calendar.get(UCAL_MINUTE, status)) << t;
        ASSERT_EQ(time.second, calendar.get(UCAL_SECOND, status)) << t;
        ASSERT_EQ(makeTimeStamp(day.year, day.month, day.day, time.hour, time.minute, time.second),
                  std::floor(t));
    }
    ASSERT_TRUE(U_SUCCESS(status));
}

TEST(DateFunctions, DayBoundsAndBadInput) {
    const TimeStamp t = at(2024, 5, 5, 23, 30, 15) + 0.25;
    EXPECT_EQ(startOfDay(t), at(2024, 5, 5));
    EXPECT_EQ(endOfDay(t), at(2024, 5, 5, 23, 59, 59));
    EXPECT_EQ(dayComponents(t), (Day::Data{2024, 5, 5}));
    EXPECT_EQ(timeComponents(t), (TimeComponents{23, 30, 15}));
    EXPECT_EQ(dayComponents(-1), (Day::Data{2000, 12, 31}));

    EXPECT_EQ(makeTimeStamp(2023, 2, 29), std::nullopt);
    EXPECT_EQ(makeTimeStamp(2024, 13, 1), std::nullopt);
    EXPECT_EQ(makeTimeStamp(2024, 1, 1, 24), std::nullopt);
    EXPECT_NE(makeTimeStamp(2024, 2, 29), std::nullopt);
    // Never undefined behaviour, whatever a file holds.
    for (double bad : {double(NAN), double(INFINITY), -double(INFINITY), 1e300}) {
        (void)dayComponents(bad);
        (void)timeComponents(bad);
    }
}

struct IntervalCase {
    const char* name;
    const char* locale;
    const char* zone;
    TimeStamp wallClockNow;
    Period period;
    Interval expected;
};

void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

class DateIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(DateIntervalTest, ResolvesInWallClockTime) {
    const IntervalCase& c = GetParam();
    testing::FakeClock clock;
    ClockDateService dates(clock);
    CalendarDateIntervalService service(dates, icu::Locale(c.locale));
    const TimeZone z = zone(c.zone);
    // The instant whose wall-clock time in the zone is the case's "now".
    TimeStamp instant = c.wallClockNow - z.offsetAt(c.wallClockNow);
    instant = c.wallClockNow - z.offsetAt(instant);
    const Interval got = service.dateInterval(c.period, instant, z);
    EXPECT_EQ(got.start, c.expected.start) << "start " << dayComponents(got.start).day;
    EXPECT_EQ(got.end, c.expected.end) << "end " << dayComponents(got.end).day;
}

INSTANTIATE_TEST_SUITE_P(
    Periods, DateIntervalTest,
    ::testing::Values(
        // 2024-05-15 is a Wednesday.
        IntervalCase{"SundayFirstWeek", "en_US", "GMT", at(2024, 5, 15, 12), Period::thisWeek,
                     {at(2024, 5, 12), at(2024, 5, 18, 23, 59, 59)}},
        IntervalCase{"MondayFirstWeek", "ru_RU", "GMT", at(2024, 5, 15, 12), Period::thisWeek,
                     {at(2024, 5, 13), at(2024, 5, 19, 23, 59, 59)}},
        IntervalCase{"MondayFirstLastWeek", "en_GB", "GMT", at(2024, 5, 15, 12), Period::lastWeek,
                     {at(2024, 5, 6), at(2024, 5, 12, 23, 59, 59)}},
        IntervalCase{"SundayFirstLastWeek", "en_US", "GMT", at(2024, 5, 12, 0, 0, 1), Period::lastWeek,
                     {at(2024, 5, 5), at(2024, 5, 11, 23, 59, 59)}},
        IntervalCase{"WeekAcrossYearEndMonday", "de_DE", "GMT", at(2025, 1, 1, 9), Period::thisWeek,
                     {at(2024, 12, 30), at(2025, 1, 5, 23, 59, 59)}},
        IntervalCase{"WeekAcrossYearEndSunday", "en_US", "GMT", at(2025, 1, 1, 9), Period::thisWeek,
                     {at(2024, 12, 29), at(2025, 1, 4, 23, 59, 59)}},
        IntervalCase{"LastMonthInJanuary", "en_US", "GMT", at(2024, 1, 15), Period::lastMonth,
                     {at(2023, 12, 1), at(2023, 12, 31, 23, 59, 59)}},
        IntervalCase{"LastMonthOn31MarchLeap", "en_US", "GMT", at(2024, 3, 31, 20), Period::lastMonth,
                     {at(2024, 2, 1), at(2024, 2, 29, 23, 59, 59)}},
        IntervalCase{"LastMonthOn31March", "en_US", "GMT", at(2023, 3, 31, 20), Period::lastMonth,
                     {at(2023, 2, 1), at(2023, 2, 28, 23, 59, 59)}},
        IntervalCase{"ThisMonthJustAfterMidnightFarEast", "en_US", "Pacific/Kiritimati",
                     at(2024, 6, 1, 0, 30), Period::thisMonth, {at(2024, 6, 1), at(2024, 6, 30, 23, 59, 59)}},
        IntervalCase{"ThisMonthJustAfterMidnightFarWest", "en_US", "Pacific/Pago_Pago",
                     at(2024, 6, 1, 0, 30), Period::thisMonth, {at(2024, 6, 1), at(2024, 6, 30, 23, 59, 59)}},
        IntervalCase{"TodayIsTheLocalDay", "en_US", "Pacific/Kiritimati", at(2024, 6, 1, 0, 30),
                     Period::today, {at(2024, 6, 1), at(2024, 6, 1, 23, 59, 59)}},
        IntervalCase{"YesterdayOnNewYear", "en_US", "Europe/Berlin", at(2024, 1, 1, 0, 10),
                     Period::yesterday, {at(2023, 12, 31), at(2023, 12, 31, 23, 59, 59)}},
        IntervalCase{"ThisYear", "en_US", "GMT", at(2024, 7, 1), Period::thisYear,
                     {at(2024, 1, 1), at(2024, 12, 31, 23, 59, 59)}},
        IntervalCase{"LastYear", "en_US", "GMT", at(2024, 7, 1), Period::lastYear,
                     {at(2023, 1, 1), at(2023, 12, 31, 23, 59, 59)}},
        IntervalCase{"AllUntilNowInSummerTime", "en_US", "Europe/Berlin", at(2024, 7, 1, 14, 30),
                     Period::allRecordsUntilNow, {0, at(2024, 7, 1, 14, 30)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateService, CurrentDateIsWallClockTimeIncludingDaylightSaving) {
    testing::FakeClock clock(at(2024, 7, 1, 12), zone("Europe/Berlin"));
    ClockDateService dates(clock);
    EXPECT_EQ(dates.currentDate(), at(2024, 7, 1, 14));
    clock.setNow(at(2024, 1, 1, 12));
    EXPECT_EQ(dates.currentDate(), at(2024, 1, 1, 13));
    clock.setTimeZone(zone("America/New_York"));
    EXPECT_EQ(dates.currentDate(), at(2024, 1, 1, 7));
}

TEST(DateService, CombinedDateKeepsTheTimeOfDay) {
    testing::FakeClock clock;
    ClockDateService dates(clock);
    EXPECT_EQ(dates.combinedDate(at(2024, 2, 29), at(2023, 5, 1, 18, 45, 30) + 0.75),
              at(2024, 2, 29, 18, 45, 30));
    EXPECT_EQ(dates.combinedDate(at(1999, 12, 31, 23, 59, 59), at(2024, 1, 1)), at(1999, 12, 31));
}

TEST(DayCounter, CountsCalendarDaysBothIncluded) {
    CalendarDayCounterService counter;
    EXPECT_EQ(counter.daysCount(at(2024, 5, 5), at(2024, 5, 5, 23, 59)), 1);
    EXPECT_EQ(counter.daysCount(at(2023, 12, 31, 23, 59), at(2024, 1, 1)), 2);
    EXPECT_EQ(counter.daysCount(at(2024, 1, 1), at(2023, 12, 31, 23, 59)), 2);
    EXPECT_EQ(counter.daysCount(at(2023, 1, 1), at(2023, 12, 31)), 365);
    EXPECT_EQ(counter.daysCount(std::vector<TimeStamp>{}), 1);
    EXPECT_EQ(counter.daysCount(std::vector<TimeStamp>{at(2024, 3, 3)}), 1);
    EXPECT_EQ(counter.daysCount(std::vector<TimeStamp>{at(2024, 3, 3), at(2024, 3, 1, 5), at(2024, 3, 2)}), 3);
}

TEST(ResolvedInterval, FollowsThePeriodType) {
    testing::FakeClock clock(at(2024, 5, 15, 10));
    ClockDateService dates(clock);
    CalendarDateIntervalService service(dates, icu::Locale("en_US"));
    EXPECT_EQ(resolvedInterval(PeriodType::allRecords(), service, clock), std::nullopt);
    EXPECT_EQ(resolvedInterval(PeriodType::custom({5, 10}), service, clock), (Interval{5, 10}));
    EXPECT_EQ(resolvedInterval(PeriodType::period(Period::today), service, clock),
              (Interval{at(2024, 5, 15), at(2024, 5, 15, 23, 59, 59)}));
    // A stored named period moves with the calendar.
    clock.advance(kSecondsPerDay);
    EXPECT_EQ(resolvedInterval(PeriodType::period(Period::today), service, clock)->start, at(2024, 5, 16));
}

}  // namespace
}  // namespace purso
