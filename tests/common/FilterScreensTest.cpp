// The period choice (list, custom interval, date screens, their flow) and the category filter
// screen, over the real settings in memory and a real store, on a shown stack.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/DatePickerViewController.h"
#include "common/filters/CategoryPredicateViewController.h"
#include "common/filters/CustomPeriodViewController.h"
#include "common/filters/PeriodPredicateFlowCoordinator.h"
#include "common/filters/PeriodPredicateViewController.h"
#include "entry/EntryFixture.h"
#include "settings/UserDefaultsSettingsStorage.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Names = std::optional<std::vector<std::string>>;

// What the main controller answers for these screens: the settings and the store's categories.
class FilterServicesDouble final : public PeriodPredicateFlow::DataSource,
                                   public CategoryPredicateScreen::DataSource {
public:
    // Holds references, so the store and the settings must outlive it. Since values pass straight
    // through, the tests can read the same settings object to see what a screen has stored.
    FilterServicesDouble(SqliteStore& store, UserDefaultsSettingsStorage& settings)
        : store_(store), settings_(settings) {}

    PeriodType storedPeriodType(Purpose purpose) const override {
        return settings_.storedPeriodType(purpose);
    }
    void storePeriodType(const PeriodType& value, Purpose purpose) override {
        settings_.storePeriodType(value, purpose);
    }
    DateInputType recordDateInputType() const override { return settings_.recordDateInputType(); }
    DateInputType periodDateInputType() const override { return settings_.periodDateInputType(); }

    StorageResult<std::vector<Category>> categories() override { return store_.categories(); }
    // The screen has its own Purpose type; settingsPurpose turns it into the one the settings are
    // keyed by, here and in FilterParent, so reading and storing meet at the same place.
    Names savedCategoryNames(CategoryPredicateScreen::Purpose purpose) const override {
        return settings_.storedCategoryNames(CategoryPredicateScreen::settingsPurpose(purpose));
    }

private:
    SqliteStore& store_;
    UserDefaultsSettingsStorage& settings_;
};

// The flow that opened the choices: it stores chosen category names as the main controller
// would, goes back to its own screen after a period choice and forgets the period flow.
struct FilterParent final : PeriodPredicateFlow::Delegate, CategoryPredicateScreen::Delegate {
    FilterParent(UserDefaultsSettingsStorage& settings, NavigationController& stack)
        : settings(settings), stack(stack) {}

    // Stores nothing, unlike categoryNamesChosen: the period has already gone to the settings
    // through the data source's storePeriodType. The pop takes the period screens off the stack
    // before the flow is released.
    void didChoosePeriodType(const PeriodType& value, Purpose, Coordinator&) override {
        events.push_back("chose " + IcuPeriodStringFormatter().periodTypeName(value));
        stack.popToRootViewController(true);
        flow.reset();
    }
    // Reached when the user leaves the list without choosing; after a choice didChoosePeriodType
    // is called instead, and the two must not both come for one flow.
    void periodPredicateFlowFinished(Coordinator&) override {
        events.push_back("finished");
        flow.reset();
    }
    // The screen only reports the names, and this call puts them in the settings. Without it the
    // category tests would see no stored change.
    void categoryNamesChosen(const Names& names, CategoryPredicateScreen::Purpose purpose) override {
        settings.storeCategoryNames(names, CategoryPredicateScreen::settingsPurpose(purpose));
        events.push_back("names");
    }
    // Done has nothing to store, because each accepted tap has already been reported through
    // categoryNamesChosen.
    void categoryPredicateDone() override { events.push_back("done"); }

    UserDefaultsSettingsStorage& settings;
    NavigationController& stack;
    std::shared_ptr<PeriodPredicateFlowCoordinator> flow;
    std::vector<std::string> events;
};

class FilterScreensTest : public EntryTest {
protected:
    // The base part runs first because the store is used right after it. The plain table screen
    // becomes the root that popToRootViewController returns to. The categories are added out of
    // order on purpose: the filter lists them as Café, Food, Transport.
    void SetUp() override {
        EntryTest::SetUp();
        filterServices = std::make_unique<FilterServicesDouble>(*store, settings);
        stack->setViewControllers({std::make_shared<TableViewController>()}, false);
        category("Food");
        category("Café");
        category("Transport");
    }

    void choosePeriod(Purpose purpose) {
        // The parent keeps the flow, and its delegate calls reset this pointer, so a test can tell
        // from parent.flow whether the flow has ended.
        parent.flow = std::make_shared<PeriodPredicateFlowCoordinator>(
            stack, PeriodPredicateFlow::Input{purpose}, *filterServices, parent, presentation());
        parent.flow->start();
    }

    std::shared_ptr<CategoryPredicateViewController> openFilter(CategoryPredicateScreen::Purpose purpose) {
        auto screen =
            std::make_shared<CategoryPredicateViewController>(CategoryPredicateScreen::Input{purpose});
        // Both are set before the push, so the screen can already read its categories and saved
        // names when it is shown.
        screen->dataSource = filterServices.get();
        screen->delegate = &parent;
        stack->pushViewController(screen, false);
        return screen;
    }

    // The titles of the checked rows of the table on top.
    std::vector<std::string> checked() const {
        // Looks at section 0 alone, so the line about missing categories, which sits in section 1,
        // is not taken for a row. Titles come in row order, not in the order they were stored.
        std::vector<std::string> out;
        const auto* source = table().tableDataSource();
        for (int r = 0; r < source->numberOfRows(0); ++r)
            if (source->cell({0, r}).accessory == CellAccessory::checkmark)
                out.push_back(source->cell({0, r}).title);
        return out;
    }

    // Throws when the title is absent, so a test fails with the missing title instead of going on
    // with an empty cell.
    Cell row(const std::string& title) const {
        const auto* source = table().tableDataSource();
        for (int r = 0; r < source->numberOfRows(0); ++r)
            if (source->cell({0, r}).title == title) return source->cell({0, r});
        throw std::runtime_error("no row " + title);
    }

    // Picks a day on the date screen on top and confirms it.
    void pickDay(int year, int month, int day) {
        // Confirming brings back the screen below, so the reference must not be used after the bar
        // button is tapped.
        auto& date = topAs<DatePickerViewController>();
        date.pickDay(year, month, day);
        date.tapRightBarButton();
    }

    std::string dayText(TimeStamp t) const {
        return periodFormatter->dayText(t, DayStringFormat::full, icu::Locale::getDefault());
    }

    // The order of these members matters: settings is built from defaults, and parent from
    // settings. parent also needs the base class's stack to exist at construction, while
    // filterServices waits for SetUp.
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    UserDefaultsSettingsStorage settings{defaults};
    std::unique_ptr<FilterServicesDouble> filterServices;
    FilterParent parent{settings, *stack};
};

TEST_F(FilterScreensTest, CategoryFilterTapsChangeTheStoredNamesAtOnce) {
    enum class Action { tapCafe, tapFood, tapTransport, checkAll, uncheckAll };
    // What is stored and what is checked are compared apart because they can differ. After
    // "uncheck all" no row is checked, yet the settings read as having no filter. With "Food" and
    // "Gone" stored there are two names but one checked row, so unchecking Food is refused: the
    // limit counts the rows shown, not the names stored.
    const struct Case {
        const char* what;
        Names stored;
        std::vector<Action> actions;
        Names storedAfter;
        std::vector<std::string> checkedAfter;
    } cases[] = {
        {"nothing stored: unchecking one stores the others",
         std::nullopt,
         {Action::tapFood},
         std::vector<std::string>{"Café", "Transport"},
         {"Café", "Transport"}},
        {"one name stored: unchecking it stores nothing and it stays checked",
         std::vector<std::string>{"Food"},
         {Action::tapFood},
         std::vector<std::string>{"Food"},
         {"Food"}},
        {"one name stored: checking another stores both",
         std::vector<std::string>{"Food"},
         {Action::tapTransport},
         std::vector<std::string>{"Food", "Transport"},
         {"Food", "Transport"}},
        {"check all removes the filter",
         std::vector<std::string>{"Food"},
         {Action::checkAll},
         std::nullopt,
         {"Café", "Food", "Transport"}},
        {"uncheck all stores an empty list, which reads as no filter",
         std::nullopt,
         {Action::uncheckAll},
         std::nullopt,
         {}},
        {"a tap after uncheck all stores that one name",
         std::nullopt,
         {Action::uncheckAll, Action::tapCafe},
         std::vector<std::string>{"Café"},
         {"Café"}},
        {"a stored name of no category does not let the last checked one go",
         std::vector<std::string>{"Food", "Gone"},
         {Action::tapFood},
         std::vector<std::string>{"Food", "Gone"},
         {"Food"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own stored value, and nullopt clears what the case before
        // left. It has to come before the screen opens, which shows what is stored at that time.
        settings.storeCategoryNames(c.stored, Purpose::report);
        auto screen = openFilter(CategoryPredicateScreen::Purpose::report);
        for (const auto action : c.actions) {
            switch (action) {
                case Action::tapCafe: tap("Café"); break;
                case Action::tapFood: tap("Food"); break;
                case Action::tapTransport: tap("Transport"); break;
                case Action::checkAll:
                    // The footer buttons are not table rows, so they are pressed on the screen by
                    // their index rather than through tap().
                    screen->didPressFooterButton(CategoryPredicateViewController::checkAll);
                    break;
                case Action::uncheckAll:
                    screen->didPressFooterButton(CategoryPredicateViewController::uncheckAll);
                    break;
            }
        }
        EXPECT_EQ(settings.storedCategoryNames(Purpose::report), c.storedAfter);
        EXPECT_EQ(checked(), c.checkedAfter);
        stack->popToRootViewController(false);
    }
}

// Stored names of categories renamed or deleted since: the screen names them below the list, and
// a choice made on it replaces every stored name with what it shows checked.
TEST_F(FilterScreensTest, StoredNamesThatAreGoneAreNamedAndAChoiceReplacesThem) {
    // Built from the same localized format as the screen's line, so the cases fix which names
    // appear and in what order, not the wording around them.
    const auto gone = [&](const std::string& names) { return localizedFormat("ReportFlow", "missingCategories", {names}); };
    // Missing names appear in stored order and once each: "Taxi", "Rent", "Taxi" gives "Taxi,
    // Rent". In the second case the stored "Rent", "Transport", "Food" becomes "Food",
    // "Transport", "Café" after the tap: the missing name goes, the checked ones follow the list's
    // order and the new one comes last.
    const struct Case {
        const char* what;
        Names stored;
        std::optional<std::string> tapped;
        std::vector<std::string> checkedBefore;
        std::optional<std::string> goneLine;
        Names storedAfter;
    } cases[] = {
        {"all gone: nothing is checked, and a tap starts a new filter",
         std::vector<std::string>{"Taxi", "Rent", "Taxi"}, "Café", {}, gone("Taxi, Rent"),
         std::vector<std::string>{"Café"}},
        {"some gone: the others stay checked, and a tap lets the gone ones go", std::vector<std::string>{"Rent", "Transport", "Food"}, "Café",
         {"Food", "Transport"}, gone("Rent"), std::vector<std::string>{"Food", "Transport", "Café"}},
        {"some gone, one left unchecked: the tap is refused and nothing changes",
         std::vector<std::string>{"Rent", "Food"}, "Food", {"Food"}, gone("Rent"), std::vector<std::string>{"Rent", "Food"}},
        {"none gone", std::vector<std::string>{"Food"}, std::nullopt, {"Food"}, std::nullopt, std::vector<std::string>{"Food"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.storeCategoryNames(c.stored, Purpose::report);
        openFilter(CategoryPredicateScreen::Purpose::report);
        EXPECT_EQ(checked(), c.checkedBefore);
        const auto* source = table().tableDataSource();
        if (c.goneLine) {
            // The missing names get a section of their own with a single row, which is there only
            // when a stored name has no category.
            ASSERT_EQ(source->numberOfSections(), 2);
            ASSERT_EQ(source->numberOfRows(1), 1);
            const auto line = source->cell({1, 0});
            EXPECT_EQ(line.title, *c.goneLine);
            EXPECT_FALSE(line.selectable);
            // Selects the line directly, although its cell is marked as not selectable, to show
            // that the screen itself ignores the row too.
            table().didSelectRow({1, 0});
            EXPECT_EQ(settings.storedCategoryNames(Purpose::report), c.stored) << "the line chooses nothing";
        } else {
            EXPECT_EQ(source->numberOfSections(), 1);
        }
        if (c.tapped) tap(*c.tapped);
        if (c.storedAfter != c.stored) {
            EXPECT_EQ(settings.storedCategoryNames(Purpose::report), c.storedAfter);
            // The new choice holds just names that are in the list, so the extra section
            // disappears while the screen is still open.
            EXPECT_EQ(table().tableDataSource()->numberOfSections(), 1) << "no gone names are left";
        }
        stack->popToRootViewController(false);
    }
}

TEST_F(FilterScreensTest, AfterUncheckAllTheFilterReopensWithEveryCategoryChecked) {
    settings.storeCategoryNames(std::vector<std::string>{"Food"}, Purpose::report);
    auto screen = openFilter(CategoryPredicateScreen::Purpose::report);
    screen->didPressFooterButton(CategoryPredicateViewController::uncheckAll);
    EXPECT_THAT(checked(), IsEmpty());
    stack->popToRootViewController(false);

    // The unchecked rows were a state of the closed screen. A new screen starts from the settings,
    // where the empty list reads as no filter, and so checks all three categories.
    openFilter(CategoryPredicateScreen::Purpose::report);
    EXPECT_THAT(checked(), ElementsAre("Café", "Food", "Transport"));
}

TEST_F(FilterScreensTest, TheCategoryFilterHasItsTitleButtonsAndDone) {
    auto screen = openFilter(CategoryPredicateScreen::Purpose::export_);
    EXPECT_EQ(screen->title(), "Categories");
    EXPECT_FALSE(screen->prefersLargeTitle());
    EXPECT_THAT(screen->footerButtons(), ElementsAre("Select all", "Deselect all"));
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Café", "Food", "Transport")));
    ASSERT_TRUE(screen->rightBarButtonItem());
    EXPECT_EQ(screen->rightBarButtonItem()->systemItem, BarButtonItem::SystemItem::done);
    screen->tapRightBarButton();
    // There is no "names" event: opening the filter and closing it with Done stores nothing.
    EXPECT_THAT(parent.events, ElementsAre("done"));
}

TEST_F(FilterScreensTest, EachPurposeKeepsItsOwnChoices) {
    const struct Case {
        Purpose purpose;
        const char* typeKey;
    } cases[] = {
        {Purpose::report, "kKeyReportPeriodType"},
        {Purpose::export_, "kKeyExportPeriodType"},
        {Purpose::batchChanges, "kKeyBatchChangesPeriodType"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeKey);
        // Puts all three purposes back to all entries, so that a choice written under a wrong key
        // shows up as a change in another purpose.
        for (const auto& other : cases) settings.storePeriodType(PeriodType::allRecords(), other.purpose);
        parent.events.clear();

        choosePeriod(c.purpose);
        tap("Last week");
        EXPECT_THAT(parent.events, ElementsAre("chose Last week"));
        // Read from the raw defaults to fix the saved form: last week is kept as 10 under the
        // purpose's own key. The number is not the row's index, which is 9, so rearranging the
        // list must not change it.
        EXPECT_EQ(defaults->integer(c.typeKey), 10);
        for (const auto& other : cases)
            EXPECT_EQ(settings.storedPeriodType(other.purpose), other.purpose == c.purpose
                                                                    ? PeriodType::period(Period::lastWeek)
                                                                    : PeriodType::allRecords());
        EXPECT_EQ(stack->viewControllers().size(), 1u) << "the parent went back to its own screen";

        // Opens a second flow after the parent dropped the first one, so the checked row can come
        // only from the settings.
        choosePeriod(c.purpose);
        EXPECT_THAT(checked(), ElementsAre("Last week")) << "checked when the list opens again";
        stack->popToRootViewController(false);
        // The ending of this second flow arrives through the main queue. Draining delivers it now,
        // and the "finished" it records is cleared at the start of the next case.
        mainQueue->drain();
    }

    // The category filters of the report and the export are apart too.
    openFilter(CategoryPredicateScreen::Purpose::report);
    tap("Food");
    // With nothing stored every category counts as checked, so the tap on Food unchecks it and
    // stores the other two.
    EXPECT_EQ(settings.storedCategoryNames(Purpose::report), (std::vector<std::string>{"Café", "Transport"}));
    EXPECT_EQ(settings.storedCategoryNames(Purpose::export_), std::nullopt);
    stack->popToRootViewController(false);
    openFilter(CategoryPredicateScreen::Purpose::export_);
    EXPECT_THAT(checked(), ElementsAre("Café", "Food", "Transport"));
}

TEST_F(FilterScreensTest, WithNothingStoredTheListChecksAllEntries) {
    choosePeriod(Purpose::report);
    EXPECT_EQ(top()->title(), "Period");
    EXPECT_FALSE(top()->prefersLargeTitle());
    EXPECT_TRUE(stack->isTabBarHidden());
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("All entries", "All entries up to now", "Today",
                                                  "Yesterday", "This week", "This month", "Last month",
                                                  "This year", "Last year", "Last week", "Custom period")));
    EXPECT_THAT(checked(), ElementsAre("All entries"));
    EXPECT_TRUE(row("Today").titleFont.bold);
    // The custom row gets a subtitle once an interval is stored; the next test shows that side.
    EXPECT_EQ(row("Custom period").subtitle, std::nullopt);
}

TEST_F(FilterScreensTest, ACustomIntervalRunsFromTheEarlierDaysStartToTheLaterDaysEnd) {
    settings.toggleSetting(SettingsScreen::Item::periodInput);  // the calendar for periods only
    choosePeriod(Purpose::export_);
    tap("Custom period");
    // This reference holds while the date screens come and go above it. It must not be used after
    // the Done tap that makes the choice, since the parent then pops the screen.
    auto& custom = topAs<CustomPeriodViewController>();
    // One section each for the start and the end, both with a single row whose title stays empty
    // until a day is picked.
    EXPECT_THAT(titles(), ElementsAre(ElementsAre(""), ElementsAre("")));
    EXPECT_EQ(custom.tableDataSource()->titleForHeader(0), "Period start");
    EXPECT_EQ(custom.tableDataSource()->titleForHeader(1), "Period end");
    ASSERT_TRUE(custom.rightBarButtonItem());
    EXPECT_EQ(custom.rightBarButtonItem()->systemItem, BarButtonItem::SystemItem::done);
    custom.tapRightBarButton();
    EXPECT_THAT(parent.events, IsEmpty()) << "no dates: nothing happens";

    custom.didSelectRow({0, 0});
    const auto& start = topAs<DatePickerViewController>();
    EXPECT_EQ(start.input().type, DateType::customPeriodStart);
    EXPECT_EQ(start.input().inputType, DateInputType::calendar);
    EXPECT_EQ(start.input().selectedDate, dateService->currentDate()) << "opens on today";
    pickDay(2024, 5, 20);
    EXPECT_EQ(top(), &custom);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre(dayText(at(2024, 5, 20))), ElementsAre("")));
    custom.tapRightBarButton();
    EXPECT_THAT(parent.events, IsEmpty()) << "only a start: nothing happens";
    // Picking a day is kept on the custom screen alone; the settings change when Done is tapped
    // with both dates present.
    EXPECT_EQ(settings.storedPeriodType(Purpose::export_), PeriodType::allRecords());

    custom.didSelectRow({1, 0});
    EXPECT_EQ(topAs<DatePickerViewController>().input().type, DateType::customPeriodEnd);
    // The end is picked before the start on purpose, 3 May against 20 May.
    pickDay(2024, 5, 3);
    custom.tapRightBarButton();
    // The two days are put in order and widened to whole days: 3 May from 00:00:00, 20 May until
    // 23:59:59. The day picked as the end thus becomes the start.
    const auto interval = PeriodType::custom({at(2024, 5, 3, 0, 0, 0), at(2024, 5, 20, 23, 59, 59)});
    EXPECT_EQ(settings.storedPeriodType(Purpose::export_), interval);
    EXPECT_THAT(parent.events, ElementsAre("chose Custom period"));
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    // Opened again: the custom row is checked and shows the interval, its screen the two dates.
    choosePeriod(Purpose::export_);
    EXPECT_THAT(checked(), ElementsAre("Custom period"));
    EXPECT_EQ(row("Custom period").subtitle,
              periodFormatter->intervalText(at(2024, 5, 3, 0, 0, 0), at(2024, 5, 20, 23, 59, 59),
                                            icu::Locale::getDefault()));
    tap("Custom period");
    // The rows now show the ordered interval, with 3 May as the start, and not the days as they
    // were first picked.
    EXPECT_THAT(titles(),
                ElementsAre(ElementsAre(dayText(at(2024, 5, 3))), ElementsAre(dayText(at(2024, 5, 20)))));
    topAs<CustomPeriodViewController>().didSelectRow({1, 0});
    // The exact stored moment is handed on, 23:59:59 included, rather than the start of that day.
    EXPECT_EQ(topAs<DatePickerViewController>().input().selectedDate, at(2024, 5, 20, 23, 59, 59))
        << "the date screen opens on the stored end";
}

TEST_F(FilterScreensTest, GoingBackFromTheListEndsTheFlowOnce) {
    choosePeriod(Purpose::batchChanges);
    tap("Custom period");
    stack->popViewController(false);
    // The flow learns of a removed screen through the main queue, so the queue is drained before
    // each check. Without that, the empty event list would prove nothing.
    mainQueue->drain();
    EXPECT_THAT(parent.events, IsEmpty()) << "back from the custom screen to the list";
    ASSERT_TRUE(parent.flow);

    // Now the list itself leaves the stack, and with it the flow's last screen, which is what ends
    // the flow.
    stack->popViewController(false);
    mainQueue->drain();
    EXPECT_THAT(parent.events, ElementsAre("finished"));
    EXPECT_FALSE(parent.flow);
    EXPECT_EQ(settings.storedPeriodType(Purpose::batchChanges), PeriodType::allRecords());

    // After a choice the parent's own going back is no second ending.
    choosePeriod(Purpose::batchChanges);
    tap("Today");
    // The parent's pop also removes the list. Draining gives a wrong second "finished" the chance
    // to appear; the one expected below comes from the first half of the test.
    mainQueue->drain();
    EXPECT_THAT(parent.events, ElementsAre("finished", "chose Today"));
}

}  // namespace
}  // namespace purso::testing
