#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JournalFixture.h"
#include "entry/ActualFormatAmountStringFormatterFactory.h"
#include "kit/KitFixture.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "model/DateFunctions.h"
#include "model/DayCounterService.h"
#include "model/PeriodStringFormatter.h"
#include "reports/NoneSubcategory.h"
#include "reports/StatsService.h"
#include "reports/SummaryItemTitle.h"
#include "reports/screens/AveragesViewController.h"
#include "reports/screens/CategoriesPieChartViewController.h"
#include "reports/screens/ReportByCategoriesViewController.h"
#include "reports/screens/ReportByDaysViewController.h"
#include "reports/screens/ReportByMonthsViewController.h"
#include "reports/screens/ReportBySubcategoriesViewController.h"
#include "reports/screens/ReportScreensDataSource.h"
#include "reports/screens/ReportViewController.h"
#include "reports/screens/SubcategoriesPieChartViewController.h"
#include "settings/UserDefaultsSettingsStorage.h"
#include "support/InMemoryUserDefaults.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The data source of every report screen: the report records it is given, the statistics
// service for the figures and the settings over memory for the saved period. Answers at once,
// or, while answers are held, when the test lets them go.
class ReportDouble final : public ReportScreensDataSource {
public:
    explicit ReportDouble(std::shared_ptr<UserDefaults> userDefaults) : settings(std::move(userDefaults)) {}

    void setRecords(const JournalFixture& journal) {
        records = std::make_shared<const std::vector<Record>>(journal.records());
    }

    void fetchReportRecords(RecordsCompletion completion) override {
        ++fetches;
        if (!holdAnswers) return completion(records, predicate);
        held.push_back([completion = std::move(completion), records = records, predicate = predicate] {
            completion(records, predicate);
        });
    }
    PeriodType storedPeriodType() override { return settings.storedPeriodType(Purpose::report); }
    std::optional<StoredPinCode> pinCodeToUnlock() override { return pinCode; }

    Summary makeSummary(RecordRange range) override {
        ++figures;
        return stats.makeSummary(range);
    }
    Averages makeAverages(RecordRange range, int dayCount) override {
        ++figures;
        return stats.makeAverages(range, dayCount);
    }
    GenericReportByCategories<Category> makeReportByCategories(RecordRange range, const Summary& summary) override {
        ++figures;
        return stats.makeReportByCategories(range, summary);
    }
    GenericReportByCategories<Subcategory> makeReportBySubcategories(RecordRange range,
                                                                     const Summary& summary) override {
        ++figures;
        return stats.makeReportBySubcategories(range, summary);
    }
    GenericReportByPeriods<Month> makeReportByMonths(RecordRange range) override {
        ++figures;
        return stats.makeReportByMonths(range);
    }
    GenericReportByPeriods<Day> makeReportByDays(RecordRange range) override {
        ++figures;
        return stats.makeReportByDays(range);
    }

    UserDefaultsSettingsStorage settings;
    StatsService stats;
    RecordArray records = std::make_shared<const std::vector<Record>>();
    RecordFetchPredicate predicate;
    std::optional<StoredPinCode> pinCode;
    bool holdAnswers = false;
    std::vector<std::function<void()>> held;
    int fetches = 0;
    int figures = 0;
};

// Every event of every report screen, as "event: what was chosen".
struct EventLog final : ReportScreen::Delegate,
                        ReportByCategoriesScreen::Delegate,
                        ReportBySubcategoriesScreen::Delegate,
                        ReportByMonthsScreen::Delegate,
                        ReportByDaysScreen::Delegate,
                        CategoriesPieChartScreen::Delegate,
                        SubcategoriesPieChartScreen::Delegate {
    void periodRowChosen() override { events.push_back("period"); }
    void categoriesRowChosen() override { events.push_back("categories"); }
    void summaryItemChosen(SummaryItem item) override { events.push_back("summary: " + summaryItemTitle(item)); }
    void reportTypeChosen(ReportType type) override {
        events.push_back("report: " + std::to_string(static_cast<int>(type)));
    }
    void reportScreenAppeared() override { events.push_back("appeared"); }
    void categoryChosen(ReportByCategoriesViewController&, const Category& c, SummaryItem item) override {
        events.push_back("table category: " + c.data.name + ", " + summaryItemTitle(item));
    }
    void categoryChosen(CategoriesPieChartViewController&, const Category& c, SummaryItem item) override {
        events.push_back("chart category: " + c.data.name + ", " + summaryItemTitle(item));
        categories.push_back(c);
    }
    void subcategoryChosen(ReportBySubcategoriesViewController&, const Subcategory& s, const Category& c,
                           SummaryItem item) override {
        events.push_back("table subcategory: " + s.data.name + " of " + c.data.name + ", " + summaryItemTitle(item));
        subcategories.push_back(s);
    }
    void subcategoryChosen(SubcategoriesPieChartViewController&, const Subcategory& s, const Category& c,
                           SummaryItem item) override {
        events.push_back("chart subcategory: " + s.data.name + " of " + c.data.name + ", " + summaryItemTitle(item));
        subcategories.push_back(s);
    }
    void monthChosen(const Month& month) override { months.push_back(month); }
    void dayChosen(const Day& day) override { days.push_back(day); }

    std::vector<std::string> events;
    std::vector<Category> categories;
    std::vector<Subcategory> subcategories;
    std::vector<Month> months;
    std::vector<Day> days;
};

std::vector<std::vector<Cell>> cellsOf(const TableDataSource* table) {
    std::vector<std::vector<Cell>> out;
    for (int s = 0; table && s < table->numberOfSections(); ++s) {
        out.emplace_back();
        for (int r = 0; r < table->numberOfRows(s); ++r) out.back().push_back(table->cell({s, r}));
    }
    return out;
}

std::vector<std::string> headersOf(const TableDataSource* table) {
    std::vector<std::string> out;
    for (int s = 0; table && s < table->numberOfSections(); ++s) out.push_back(table->titleForHeader(s).value_or("-"));
    return out;
}

std::vector<std::vector<std::string>> titlesOf(const TableDataSource* table) {
    std::vector<std::vector<std::string>> out;
    for (const auto& section : cellsOf(table)) {
        out.emplace_back();
        for (const auto& cell : section) out.back().push_back(cell.title);
    }
    return out;
}

class ReportScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        window.makeKeyAndVisible();
    }

    // Shows a screen in the window, as the root of a stack, wired to the double and the log.
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        screen->dataSource = &data;
        if constexpr (requires { screen->delegate; }) screen->delegate = &log;
        screen->setObserver(changes.observer());
        window.setRootViewController(std::make_shared<NavigationController>(screen));
        return screen;
    }

    std::string amount(double value) const { return amountFormatter->amountText(value); }

    std::shared_ptr<UserDefaults> userDefaults = std::make_shared<InMemoryUserDefaults>();
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter =
        ActualFormatAmountStringFormatterFactory(userDefaults).make();
    std::shared_ptr<const PeriodStringFormatter> periodFormatter = std::make_shared<IcuPeriodStringFormatter>();
    std::shared_ptr<const DayCounterService> dayCounter = std::make_shared<CalendarDayCounterService>();
    ReportDouble data{userDefaults};
    EventLog log;
    ChangeLog changes;
    Window window;
};

// Food -30, Food -10, Salary +1000, Rent -60.
JournalFixture foodSalaryRent() {
    JournalFixture journal;
    journal.add(-30, "Food", 2024, 3, 1).add(-10, "Food", 2024, 3, 2).add(1000, "Salary", 2024, 3, 3).add(-60, "Rent", 2024, 3, 4);
    return journal;
}

TEST_F(ReportScreensTest, RootShowsWhatTheReportCoversItsSummaryAndTheFourReports) {
    data.setRecords(foodSalaryRent());
    auto screen = show(std::make_shared<ReportViewController>(amountFormatter, periodFormatter));
    EXPECT_EQ(screen->title(), "Report");
    EXPECT_TRUE(screen->prefersLargeTitle());

    const auto cells = cellsOf(screen->tableDataSource());
    EXPECT_THAT(titlesOf(screen->tableDataSource()),
                ElementsAre(ElementsAre("Period"), ElementsAre("Categories"), ElementsAre("Income", "Expenses", "Total"),
                            ElementsAre("By category", "Pie charts", "By month and day", "Averages")));
    EXPECT_THAT(headersOf(screen->tableDataSource()), ElementsAre("-", "-", "-", "-"));
    // No saved settings: the default period, every category.
    EXPECT_EQ(cells[0][0].valueText, "All entries");
    EXPECT_EQ(cells[0][0].valueColor, palette::systemBlue);
    EXPECT_EQ(cells[1][0].valueText, "All categories");
    EXPECT_EQ(cells[1][0].valueColor, palette::systemBlue);

    const struct {
        const Cell& cell;
        std::string value;
        DynamicColor color;
        bool bold;
    } summaryRows[] = {
        {cells[2][0], amount(1000), palette::amountGreen, false},
        {cells[2][1], amount(-100), palette::amountRed, false},
        {cells[2][2], amount(900), palette::amountGreen, true},
    };
    for (const auto& row : summaryRows) {
        EXPECT_EQ(row.cell.valueText, row.value) << row.cell.title;
        EXPECT_EQ(row.cell.valueColor, row.color) << row.cell.title;
        EXPECT_EQ(row.cell.valueFont.bold, row.bold) << row.cell.title;
    }
    for (const Cell& cell : cells[3]) {
        EXPECT_EQ(cell.accessory, CellAccessory::disclosureIndicator) << cell.title;
        EXPECT_FALSE(cell.valueText) << cell.title;
    }

    for (int section = 0; section < 4; ++section)
        for (int row = 0; row < screen->tableDataSource()->numberOfRows(section); ++row) screen->didSelectRow({section, row});
    screen->didSelectRow({4, 0});
    EXPECT_THAT(log.events, ElementsAre("appeared", "period", "categories", "summary: Income", "summary: Expenses",
                                        "summary: Total", "report: 0", "report: 1", "report: 2", "report: 3"));
}

TEST_F(ReportScreensTest, RootPeriodAndCategoriesRowsFollowTheSavedChoiceAndThePredicate) {
    const Interval march{*makeTimeStamp(2024, 3, 1, 0), *makeTimeStamp(2024, 3, 31, 23)};
    using CategoryPredicate = RecordFetchPredicate::CategoryPredicate;
    const struct Case {
        std::optional<PeriodType> saved;
        std::optional<CategoryPredicate> categories;
        std::string periodText;
        std::string categoriesText;
    } cases[] = {
        {std::nullopt, std::nullopt, "All entries", "All categories"},
        {PeriodType::period(Period::thisMonth), CategoryPredicate{{{}, {}}, 5}, "This month", "2 of 5"},
        {PeriodType::custom(march), std::nullopt,
         periodFormatter->intervalText(march.start, march.end, icu::Locale::getDefault()), "All categories"},
    };
    auto screen = show(std::make_shared<ReportViewController>(amountFormatter, periodFormatter));
    for (const Case& c : cases) {
        if (c.saved) data.settings.storePeriodType(*c.saved, Purpose::report);
        data.predicate.categoryPredicate = c.categories;
        screen->reloadData();
        const auto cells = cellsOf(screen->tableDataSource());
        EXPECT_EQ(cells[0][0].valueText, c.periodText);
        EXPECT_EQ(cells[1][0].valueText, c.categoriesText);
    }
    EXPECT_EQ(periodFormatter->periodTypeName(PeriodType::custom(march)), "Custom period")
        << "a custom period shows its dates, not its type's name";
}

TEST_F(ReportScreensTest, TheTotalsColourFollowsItsText) {
    const struct Case {
        double income;
        double expense;
        DynamicColor color;
    } cases[] = {{100, -40, palette::amountGreen}, {40, -100, palette::amountRed}, {50, -50, palette::amountGreen}};
    auto screen = show(std::make_shared<ReportViewController>(amountFormatter, periodFormatter));
    for (const Case& c : cases) {
        JournalFixture journal;
        journal.add(c.income, "Salary", 2024, 3, 1).add(c.expense, "Food", 2024, 3, 2);
        data.setRecords(journal);
        screen->reloadData();
        const Cell total = screen->tableDataSource()->cell({2, 2});
        EXPECT_EQ(total.valueText, amount(c.income + c.expense));
        EXPECT_EQ(total.valueColor, c.color) << *total.valueText;
    }

    const struct {
        const char* text;
        bool negative;
    } texts[] = {
        {"-12.00", true},  {"0.00", false}, {"12.00", false},  {"\u2212" "5", true},
        {"€ -5,00", true}, {"-€5.00", true}, {"1-2", false}, {"", false},
    };
    for (const auto& t : texts) EXPECT_EQ(amountTextIsNegative(t.text), t.negative) << t.text;
}

TEST_F(ReportScreensTest, RootOffersTheRatingOnlyWhenUnlockedAndForgetsTheSummaryWithoutItsDataSource) {
    data.setRecords(foodSalaryRent());
    const struct Case {
        std::optional<StoredPinCode> pinCode;
        std::vector<std::string> events;
    } cases[] = {{StoredPinCode{"verifier", 4}, {}}, {std::nullopt, {"appeared"}}};
    std::shared_ptr<ReportViewController> screen;
    for (const Case& c : cases) {
        log.events.clear();
        data.pinCode = c.pinCode;
        screen = show(std::make_shared<ReportViewController>(amountFormatter, periodFormatter));
        EXPECT_EQ(log.events, c.events) << (c.pinCode ? "locked" : "unlocked");
    }

    screen->dataSource = nullptr;
    screen->reloadData();
    const auto cells = cellsOf(screen->tableDataSource());
    EXPECT_FALSE(cells[0][0].valueText);
    EXPECT_FALSE(cells[2][2].valueText);
}

TEST_F(ReportScreensTest, AveragesOfOneDayPerDayWeekMonthAndYear) {
    JournalFixture journal;
    journal.add(100, "Salary", 2024, 3, 5).add(-40, "Food", 2024, 3, 5);
    data.setRecords(journal);
    data.predicate.interval = Interval{startOfDay(*makeTimeStamp(2024, 3, 5, 12)), endOfDay(*makeTimeStamp(2024, 3, 5, 12))};
    auto screen = show(std::make_shared<AveragesViewController>(amountFormatter, dayCounter));

    EXPECT_EQ(screen->title(), "Averages");
    EXPECT_THAT(headersOf(screen->tableDataSource()), ElementsAre("Per day", "Per week", "Per month", "Per year"));
    const double expected[4][3] = {{100, -40, 60}, {700, -280, 420}, {3000, -1200, 1800}, {36500, -14600, 21900}};
    const auto cells = cellsOf(screen->tableDataSource());
    ASSERT_EQ(cells.size(), 4u);
    for (std::size_t s = 0; s < 4; ++s) {
        ASSERT_EQ(cells[s].size(), 3u);
        for (std::size_t r = 0; r < 3; ++r) {
            const Cell& cell = cells[s][r];
            EXPECT_EQ(cell.title, (std::array{"Average income", "Average expenses", "Average total"}[r]));
            EXPECT_EQ(cell.valueText, amount(expected[s][r])) << s << "," << r;
            EXPECT_EQ(cell.valueColor, r == 1 ? palette::amountRed : palette::amountGreen) << s << "," << r;
            EXPECT_EQ(cell.titleFont.bold, r == 2);
            EXPECT_EQ(cell.valueFont.bold, r == 2);
            EXPECT_FALSE(cell.selectable);
        }
    }

    // Nothing at all over every entry: one day, zeros, and a total of 0 is not positive.
    data.records = std::make_shared<const std::vector<Record>>();
    data.predicate = {};
    screen->reloadData();
    const Cell total = screen->tableDataSource()->cell({3, 2});
    EXPECT_EQ(total.valueText, amount(0));
    EXPECT_EQ(total.valueColor, palette::amountRed);

    screen->dataSource = nullptr;
    screen->reloadData();
    Cell blank;
    blank.selectable = false;
    EXPECT_EQ(screen->tableDataSource()->cell({0, 0}), blank) << "blank without averages";
}

TEST_F(ReportScreensTest, ByCategoriesSectionsLabelsAmountsAndBars) {
    data.setRecords(foodSalaryRent());
    auto screen = show(std::make_shared<ReportByCategoriesViewController>(amountFormatter));
    EXPECT_EQ(screen->title(), "By category");
    EXPECT_THAT(headersOf(screen->tableDataSource()), ElementsAre("Income", "Expenses", "Total"));
    EXPECT_THAT(titlesOf(screen->tableDataSource()),
                ElementsAre(ElementsAre("Salary - 100.0%"), ElementsAre("Rent - 60.0%", "Food - 40.0%"),
                            ElementsAre("Salary - 100.0%", "Food - 40.0%", "Rent - 60.0%")));
    const Cell food = screen->tableDataSource()->cell({2, 1});
    EXPECT_EQ(food.valueText, amount(-40));
    EXPECT_EQ(food.valueColor, palette::amountRed);
    EXPECT_THAT(food.bars, ElementsAre(CellBar{0.4, palette::barRed, 0}));
    const Cell salary = screen->tableDataSource()->cell({0, 0});
    EXPECT_EQ(salary.valueColor, palette::amountGreen);
    EXPECT_THAT(salary.bars, ElementsAre(CellBar{1.0, palette::barGreen, 0}));

    screen->didSelectRow({1, 1});
    screen->didSelectRow({2, 0});
    EXPECT_THAT(log.events, ElementsAre("table category: Food, Expenses", "table category: Salary, Total"));
}

TEST_F(ReportScreensTest, BySubcategoriesOfOneCategoryAndListWithTheNoSubcategoryRow) {
    JournalFixture journal;
    journal.add(-3, "Food", 2024, 3, 1, "Bakery")
        .add(-7, "Food", 2024, 3, 2)
        .add(5, "Food", 2024, 3, 3, "Refund")
        .add(-90, "Rent", 2024, 3, 4);
    data.setRecords(journal);
    const Category food = journal.category("Food");
    auto screen = show(std::make_shared<ReportBySubcategoriesViewController>(
        ReportBySubcategoriesScreen::Input{food, SummaryItem::expenses}, amountFormatter));

    EXPECT_EQ(screen->title(), "Food");
    EXPECT_THAT(headersOf(screen->tableDataSource()), ElementsAre("Expenses"));
    EXPECT_THAT(titlesOf(screen->tableDataSource()),
                ElementsAre(ElementsAre("No subcategory - 70.0%", "Bakery - 30.0%")));

    screen->didSelectRow({0, 0});
    EXPECT_THAT(log.events, ElementsAre("table subcategory: No subcategory of Food, Expenses"));
    ASSERT_EQ(log.subcategories.size(), 1u);
    EXPECT_TRUE(isNoneSubcategory(log.subcategories[0], food));
}

TEST_F(ReportScreensTest, ByMonthsRowsAndBarsThenTheDaysOfOneMonth) {
    JournalFixture journal;
    journal.add(1000, "Salary", 2024, 3, 5)
        .add(-400, "Rent", 2024, 3, 6)
        .add(-300, "Rent", 2024, 4, 6)
        .add(200, "Salary", 2024, 5, 5);
    data.setRecords(journal);
    auto months = show(std::make_shared<ReportByMonthsViewController>(amountFormatter, periodFormatter));
    EXPECT_EQ(months->title(), "By month and day");
    const auto locale = icu::Locale::getDefault();
    EXPECT_THAT(headersOf(months->tableDataSource()),
                ElementsAre(periodFormatter->monthText(2024, 5, locale), periodFormatter->monthText(2024, 4, locale),
                            periodFormatter->monthText(2024, 3, locale)));

    using Texts = std::vector<std::optional<std::string>>;
    const struct Row {
        Texts texts;  // title, subtitle, value
        std::vector<DynamicColor> colors;
        std::vector<CellBar> bars;
    } rows[] = {
        {{amount(200), std::nullopt, std::nullopt}, {palette::amountGreen}, {{0.2, palette::barGreen, 0}}},
        {{amount(-300), std::nullopt, std::nullopt}, {palette::amountRed}, {{0.3, palette::barRed, 0}}},
        {{amount(1000), amount(-400), amount(600)},
         {palette::amountGreen, palette::amountRed, palette::amountGreen},
         {{1.0, palette::barGreen, 0}, {0.4, palette::barRed, 0.6}, {0.6, palette::barGreen, 0}}},
    };
    const auto cells = cellsOf(months->tableDataSource());
    ASSERT_EQ(cells.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(cells[i].size(), 1u);
        const Cell& cell = cells[i][0];
        EXPECT_EQ((Texts{cell.title, cell.subtitle, cell.valueText}), rows[i].texts) << i;
        std::vector<DynamicColor> colors{*cell.titleColor};
        if (cell.subtitleColor) colors.push_back(*cell.subtitleColor);
        if (cell.valueColor) colors.push_back(*cell.valueColor);
        EXPECT_EQ(colors, rows[i].colors) << i;
        ASSERT_EQ(cell.bars.size(), rows[i].bars.size()) << i;
        for (std::size_t b = 0; b < cell.bars.size(); ++b) {
            EXPECT_DOUBLE_EQ(cell.bars[b].fraction, rows[i].bars[b].fraction) << i << "," << b;
            EXPECT_DOUBLE_EQ(cell.bars[b].start, rows[i].bars[b].start) << i << "," << b;
            EXPECT_EQ(cell.bars[b].color, rows[i].bars[b].color) << i << "," << b;
        }
        EXPECT_EQ(cell.barTrack, 0.65);
        EXPECT_EQ(cell.height, 50);
    }

    months->didSelectRow({2, 0});
    ASSERT_EQ(log.months.size(), 1u);
    const Month march = log.months[0];
    EXPECT_EQ(march.data, (Month::Data{2024, 3}));

    // The month gains an entry while its days screen is open: it is still that month, and its
    // days are scaled to its own largest day.
    journal.add(-50, "Food", 2024, 3, 6);
    data.setRecords(journal);
    auto days = show(std::make_shared<ReportByDaysViewController>(ReportByDaysScreen::Input{march}, amountFormatter,
                                                                  periodFormatter));
    EXPECT_EQ(days->title(), periodFormatter->monthText(2024, 3, locale));
    EXPECT_THAT(headersOf(days->tableDataSource()),
                ElementsAre(periodFormatter->dayText(2024, 3, 6, DayStringFormat::short_, locale),
                            periodFormatter->dayText(2024, 3, 5, DayStringFormat::short_, locale)));
    EXPECT_THAT(days->tableDataSource()->cell({0, 0}).bars, ElementsAre(CellBar{0.45, palette::barRed, 0}));
    days->didSelectRow({1, 0});
    ASSERT_EQ(log.days.size(), 1u);
    EXPECT_EQ(log.days[0].data, (Day::Data{2024, 3, 5}));
}

TEST_F(ReportScreensTest, PieSlicesNamesColoursAndTheOthersSlice) {
    JournalFixture journal;
    const std::pair<const char*, double> expenses[] = {{"A", -30}, {"B", -20}, {"C", -15}, {"D", -11},
                                                       {"E", -9},  {"F", -8},  {"G", -7}};
    for (const auto& [name, value] : expenses) journal.add(value, name, 2024, 3, 1);
    data.setRecords(journal);
    auto screen = show(std::make_shared<CategoriesPieChartViewController>());

    EXPECT_EQ(screen->title(), "Pie charts");
    EXPECT_THAT(headersOf(screen->tableDataSource()), ElementsAre("Expenses"));
    const Cell chart = screen->tableDataSource()->cell({0, 0});
    EXPECT_FALSE(chart.selectable);
    const struct {
        std::string name;
        double fraction;
        std::string id;
        std::string spoken;
    } slices[] = {
        {"A", 0.30, journal.category("A").id.rawValue(), "A, 30.0%"},
        {"B", 0.20, journal.category("B").id.rawValue(), "B, 20.0%"},
        {"C", 0.15, journal.category("C").id.rawValue(), "C, 15.0%"},
        {"D", 0.11, journal.category("D").id.rawValue(), "D, 11.0%"},
        {"E", 0.09, journal.category("E").id.rawValue(), "E, 9.0%"},
        {"Others", 0.15, "othersCategoryID", "Others, 15.0%"},
    };
    ASSERT_EQ(chart.slices.size(), std::size(slices));
    for (std::size_t i = 0; i < chart.slices.size(); ++i) {
        const CellSlice& slice = chart.slices[i];
        EXPECT_EQ(slice.name, slices[i].name);
        EXPECT_NEAR(slice.fraction, slices[i].fraction, 1e-12) << slice.name;
        EXPECT_EQ(slice.id, slices[i].id);
        EXPECT_EQ(slice.accessibleName, slices[i].spoken);
        EXPECT_EQ(slice.color, sliceColor(false, static_cast<int>(i), 6)) << slice.name;
    }
}

TEST_F(ReportScreensTest, ATappedSliceOpensItsCategoryWithTheChartsSummaryLine) {
    JournalFixture journal;
    const std::pair<const char*, double> totals[] = {{"A", 900}, {"B", 50}, {"C", 30}, {"D", 20}, {"E", -100}, {"F", -400}};
    for (const auto& [name, value] : totals) journal.add(value, name, 2024, 3, 1);
    data.setRecords(journal);
    auto screen = show(std::make_shared<CategoriesPieChartViewController>());
    ASSERT_THAT(headersOf(screen->tableDataSource()), ElementsAre("Income", "Expenses", "Total"));

    const auto id = [&](const char* name) { return journal.category(name).id.rawValue(); };
    const struct Case {
        IndexPath chart;
        std::string slice;
        std::vector<std::string> events;
    } cases[] = {
        {{2, 0}, id("A"), {"chart category: A, Total"}},
        {{2, 0}, "othersCategoryID", {}},
        {{2, 0}, id("F"), {"chart category: F, Total"}},
        {{1, 0}, id("E"), {"chart category: E, Expenses"}},
        {{0, 0}, "x-purso://TEST-STORE/Category/p999", {}},
        {{3, 0}, id("A"), {}},
    };
    for (const Case& c : cases) {
        log.events.clear();
        screen->didTapSlice(c.chart, c.slice);
        EXPECT_EQ(log.events, c.events) << c.chart.section << " " << c.slice;
    }
    EXPECT_EQ(log.categories.back(), journal.category("E"));

    const auto total = screen->tableDataSource()->cell({2, 0});
    std::vector<std::string> names;
    for (const auto& slice : total.slices) names.push_back(slice.name);
    EXPECT_THAT(names, ElementsAre("A", "B", "C", "Others", "F", "E"));
}

TEST_F(ReportScreensTest, ATappedSubcategorySliceNamesItsCategoryAndTheNoSubcategoryValue) {
    JournalFixture journal;
    journal.add(-3, "Food", 2024, 3, 1, "Bakery").add(-7, "Food", 2024, 3, 2).add(20, "Food", 2024, 3, 3);
    data.setRecords(journal);
    const Category food = journal.category("Food");
    auto screen = show(std::make_shared<SubcategoriesPieChartViewController>(
        SubcategoriesPieChartScreen::Input{food, SummaryItem::total}));
    EXPECT_EQ(screen->title(), "Food");
    EXPECT_THAT(headersOf(screen->tableDataSource()), ElementsAre("Income", "Expenses", "Total"));

    screen->didTapSlice({1, 0}, food.id.rawValue());
    screen->didTapSlice({1, 0}, journal.subcategory("Bakery").id.rawValue());
    EXPECT_THAT(log.events, ElementsAre("chart subcategory: No subcategory of Food, Expenses",
                                        "chart subcategory: Bakery of Food, Expenses"));
    EXPECT_TRUE(isNoneSubcategory(log.subcategories[0], food));
}

TEST_F(ReportScreensTest, OnlyTheLatestAnswerIsShownAndNoneAfterTheScreenHasGone) {
    data.holdAnswers = true;
    auto screen = show(std::make_shared<ReportByCategoriesViewController>(amountFormatter));
    EXPECT_EQ(data.fetches, 1) << "asked when about to appear";

    JournalFixture older;
    older.add(-5, "Old", 2024, 3, 1);
    data.setRecords(older);
    screen->reloadData();  // its answer lists Old
    data.setRecords(foodSalaryRent());
    screen->reloadData();  // its answer lists Food, Salary and Rent
    ASSERT_EQ(data.held.size(), 3u);
    data.held[2]();
    data.held[1]();
    data.held[0]();
    EXPECT_THAT(headersOf(screen->tableDataSource()), ElementsAre("Income", "Expenses", "Total"));

    // Without its data source the report goes and the rows stay as they were.
    screen->reloadData();
    screen->dataSource = nullptr;
    data.held[3]();
    EXPECT_FALSE(screen->rows().report);
    EXPECT_EQ(screen->tableDataSource()->numberOfSections(), 3);

    // Gone before its answer: the answer is dropped and nothing is computed.
    screen->dataSource = &data;
    screen->reloadData();
    std::weak_ptr<ReportByCategoriesViewController> weak = screen;
    screen.reset();
    window.setRootViewController(std::make_shared<NavigationController>(std::make_shared<ReportViewController>(amountFormatter, periodFormatter)));
    ASSERT_TRUE(weak.expired());
    const int figures = data.figures;
    data.held[4]();
    EXPECT_EQ(data.figures, figures);
}

}  // namespace
}  // namespace purso::testing
