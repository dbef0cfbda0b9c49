#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JournalFixture.h"
#include "entry/ActualFormatAmountStringFormatterFactory.h"
#include "kit/KitFixture.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "model/PeriodStringFormatter.h"
#include "reports/lists/DayRecordListViewController.h"
#include "reports/lists/SubcategoryRecordListViewController.h"
#include "reports/lists/SummaryItemRecordListViewController.h"
#include "support/InMemoryUserDefaults.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The report records, answered at once or, while answers are held, when the test lets them go.
struct RecordsDouble final : GenericReportPredicateRecordListScreen::DataSource {
    void setRecords(const JournalFixture& journal) {
        records = std::make_shared<const std::vector<Record>>(journal.records());
    }
    void fetchReportRecords(RecordsCompletion completion) override {
        if (!holdAnswers) return completion(records, {});
        held.push_back([completion = std::move(completion), records = records] { completion(records, {}); });
    }

    RecordArray records = std::make_shared<const std::vector<Record>>();
    bool holdAnswers = false;
    std::vector<std::function<void()>> held;
};

struct ChosenLog final : GenericReportPredicateRecordListScreen::Delegate {
    void recordChosen(const Record& record) override { chosen.push_back(record); }
    std::vector<Record> chosen;
};

// Car -1 (Fuel) on 1 March, Car +2 (Fuel) on 2 March, Car -3, Car 0 and Food -5 on 3 March,
// Salary +6 and Car +4 on 4 March.
JournalFixture marchJournal() {
    JournalFixture journal;
    journal.add(-1, "Car", 2024, 3, 1, "Fuel")
        .add(2, "Car", 2024, 3, 2, "Fuel")
        .add(-3, "Car", 2024, 3, 3)
        .add(0, "Car", 2024, 3, 3)
        .add(-5, "Food", 2024, 3, 3)
        .add(6, "Salary", 2024, 3, 4)
        .add(4, "Car", 2024, 3, 4);
    return journal;
}

class ReportListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        window.makeKeyAndVisible();
        journal = marchJournal();
        data.setRecords(journal);
    }

    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        screen->dataSource = &data;
        screen->delegate = &log;
        screen->setObserver(changes.observer());
        window.setRootViewController(std::make_shared<NavigationController>(screen));
        return screen;
    }

    std::string dayText(int day) const {
        return services.periodFormatter->dayText(2024, 3, day, DayStringFormat::full, icu::Locale::getDefault());
    }

    // Each section's header (or "-") and its entries' amounts.
    static std::vector<std::pair<std::string, std::vector<double>>> listed(const TableDataSource* table) {
        std::vector<std::pair<std::string, std::vector<double>>> out;
        const auto* list = dynamic_cast<const RecordListDataSource*>(table);
        for (int s = 0; list && s < list->numberOfSections(); ++s) {
            out.emplace_back(list->titleForHeader(s).value_or("-"), std::vector<double>{});
            for (int r = 0; r < list->numberOfRows(s); ++r) out.back().second.push_back(list->recordAt({s, r})->data.amount);
        }
        return out;
    }

    std::shared_ptr<UserDefaults> userDefaults = std::make_shared<InMemoryUserDefaults>();
    PresentationServices services{.amountFormatter = ActualFormatAmountStringFormatterFactory(userDefaults).make(),
                                  .periodFormatter = std::make_shared<IcuPeriodStringFormatter>()};
    JournalFixture journal;
    RecordsDouble data;
    ChosenLog log;
    ChangeLog changes;
    Window window;
};

TEST_F(ReportListsTest, EachInputListsItsEntriesNewestFirstUnderItsTitle) {
    using Listed = std::vector<std::pair<std::string, std::vector<double>>>;
    const Category car = journal.category("Car");
    const Day march3 = data.records->at(2).day;
    ASSERT_EQ(march3.data.day, 3);
    const struct Case {
        std::shared_ptr<GenericReportPredicateRecordListViewController> screen;
        std::string title;
        Listed listed;
    } cases[] = {
        {std::make_shared<SummaryItemRecordListViewController>(SummaryItemRecordListScreen::Input{SummaryItem::income},
                                                               services),
         "Income",
         {{dayText(4), {6, 4}}, {dayText(2), {2}}}},
        {std::make_shared<SummaryItemRecordListViewController>(
             SummaryItemRecordListScreen::Input{SummaryItem::expenses}, services),
         "Expenses",
         {{dayText(3), {-3, -5}}, {dayText(1), {-1}}}},
        {std::make_shared<SubcategoryRecordListViewController>(
             SubcategoryRecordListScreen::Input{SummaryItem::total, car, journal.subcategory("Fuel")}, services),
         "Fuel",
         {{dayText(2), {2}}, {dayText(1), {-1}}}},
        // The no-subcategory row: the category's entries without a subcategory, under the row's text.
        {std::make_shared<SubcategoryRecordListViewController>(
             SubcategoryRecordListScreen::Input{SummaryItem::total, car, std::nullopt}, services),
         "No subcategory",
         {{dayText(4), {4}}, {dayText(3), {-3, 0}}}},
        // One day alone keeps its header on the other lists; the day's own list names it in its title.
        {std::make_shared<SubcategoryRecordListViewController>(
             SubcategoryRecordListScreen::Input{SummaryItem::income, car, std::nullopt}, services),
         "No subcategory",
         {{dayText(4), {4}}}},
        {std::make_shared<DayRecordListViewController>(DayRecordListScreen::Input{march3}, services),
         dayText(3),
         {{"-", {-3, 0, -5}}}},
    };
    for (const auto& c : cases) {
        auto screen = show(c.screen);
        EXPECT_EQ(screen->title(), c.title);
        EXPECT_FALSE(screen->prefersLargeTitle()) << c.title;
        EXPECT_EQ(listed(screen->tableDataSource()), c.listed) << c.title;
        EXPECT_FALSE(screen->tableDataSource()->cell({0, 0}).deletable) << c.title;
    }
}

TEST_F(ReportListsTest, TheListSharesTheReportRecords) {
    auto screen = show(std::make_shared<SummaryItemRecordListViewController>(
        SummaryItemRecordListScreen::Input{SummaryItem::total}, services));
    const auto* list = dynamic_cast<const RecordListDataSource*>(screen->tableDataSource());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->recordAt({0, 0}), &data.records->at(0)) << "an entry of the report records, not a copy";
    EXPECT_EQ(list->recordCount(), data.records->size());
}

TEST_F(ReportListsTest, TappingAnEntrySendsItAndNothingElseChangesTheList) {
    auto screen = show(std::make_shared<SummaryItemRecordListViewController>(
        SummaryItemRecordListScreen::Input{SummaryItem::expenses}, services));
    screen->didSelectRow({0, 1});
    ASSERT_EQ(log.chosen.size(), 1u);
    EXPECT_EQ(log.chosen[0].id, data.records->at(4).id);
    EXPECT_EQ(log.chosen[0].data.amount, -5);

    screen->didSelectRow({5, 0});
    screen->didSelectRow({0, 7});
    EXPECT_EQ(log.chosen.size(), 1u) << "a tap outside the rows chooses nothing";

    changes.changes.clear();
    screen->commitDelete({0, 0});
    EXPECT_THAT(changes.kinds(), ElementsAre(ScreenChange::Kind::endEditing));
    EXPECT_EQ(screen->tableDataSource()->numberOfRows(0), 2);
}

TEST_F(ReportListsTest, RefetchesOnEveryAppearanceAndReload) {
    auto screen = show(std::make_shared<SummaryItemRecordListViewController>(
        SummaryItemRecordListScreen::Input{SummaryItem::income}, services));
    ASSERT_EQ(listed(screen->tableDataSource()).size(), 2u);

    // An entry edited meanwhile shows when the list comes back from the entry screen.
    JournalFixture changed = marchJournal();
    changed.add(9, "Gift", 2024, 3, 5);
    data.setRecords(changed);
    auto* navigation = dynamic_cast<NavigationController*>(window.rootViewController());
    ASSERT_TRUE(navigation);
    navigation->pushViewController(std::make_shared<TableViewController>(), false);
    navigation->popViewController(false);
    EXPECT_EQ(listed(screen->tableDataSource()).front(), (std::pair<std::string, std::vector<double>>{dayText(5), {9}}));

    // Told to reload (after an import): the list is read anew.
    data.setRecords(JournalFixture{});
    screen->reloadData();
    EXPECT_THAT(listed(screen->tableDataSource()), IsEmpty());
}

TEST_F(ReportListsTest, OnlyTheLatestAnswerIsShownAndNoneAfterTheScreenHasGone) {
    data.holdAnswers = true;
    auto screen = show(std::make_shared<SummaryItemRecordListViewController>(
        SummaryItemRecordListScreen::Input{SummaryItem::income}, services));
    JournalFixture other;
    other.add(7, "Gift", 2024, 3, 9);
    data.setRecords(other);
    screen->reloadData();
    ASSERT_EQ(data.held.size(), 2u);
    data.held[1]();
    data.held[0]();  // the older question's answer comes last and is dropped
    EXPECT_EQ(listed(screen->tableDataSource()), (std::vector<std::pair<std::string, std::vector<double>>>{
                                                     {dayText(9), {7}}}));

    screen->reloadData();
    std::weak_ptr<ViewController> weak = screen;
    screen.reset();
    window.setRootViewController(std::make_shared<NavigationController>(std::make_shared<TableViewController>()));
    ASSERT_TRUE(weak.expired());
    ASSERT_EQ(data.held.size(), 3u);
    data.held[2]();  // the screen is gone: nothing happens
    EXPECT_TRUE(log.chosen.empty());
}

}  // namespace
}  // namespace purso::testing
