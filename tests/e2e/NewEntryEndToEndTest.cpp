// The new-entry tab and the journal's edit, with the whole application started through its
// service container on a temporary data folder and driven by taps, keypad keys and key presses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include "app/AppCoordinator.h"
#include "app/AppDelegate.h"
#include "app/MainFlowCoordinator.h"
#include "app/RootTabBarController.h"
#include "common/DatePickerViewController.h"
#include "common/GenericCategoryPickingViewController.h"
#include "common/NoteViewController.h"
#include "e2e/AppDriver.h"
#include "entry/screens/RecordViewController.h"
#include "journal/DayViewController.h"
#include "journal/JournalViewController.h"
#include "kit/HardwareInputRouting.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "model/DateFunctions.h"
#include "settings/SettingsKeys.h"
#include "support/AppTestPorts.h"
#include "support/KeypadKeys.h"
#include "support/StoreByName.h"
#include "support/TempFolder.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;

// The time is taken as UTC; a real date is required, as the result is dereferenced without a
// check.
TimeStamp at(int y, int mo, int d, int h = 12, int mi = 0) {
    return *makeTimeStamp(y, mo, d, h, mi, 0);
}

// Works on a small journal of its own instead of the sample. Its helpers leave the main queue
// waiting, so a test can look at the overlay between a tap and the end of a save.
class NewEntryEndToEnd : public AppDriver {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        // 14:30 in Berlin: entries carry the wall-clock time.
        fakes.clock->setTimeZone(*TimeZone::named("Europe/Berlin"));
        // Berlin is two hours ahead of UTC in May, so 12:30 here is the 14:30 that a saved entry
        // should carry.
        fakes.clock->setNow(at(2024, 5, 10, 12, 30));
        ASSERT_TRUE(fakes.userDefaults->set(settingsKeys::kKeyShouldShowOnboarding, true));
    }

    void launch() {
        app = std::make_unique<AppDelegate>(fakes.ports(folder.path()));
        auto& store = app->allDependencies().storage();
        // The categories come first because the subcategories need Food's id, which is looked up
        // by name once Food is stored. Salary gets none, so choosing it never leads to a
        // subcategory list.
        for (const char* name : {"Food", "Salary"}) ASSERT_TRUE(store.createCategory(name));
        for (const char* name : {"Bakery", "Coffee"})
            ASSERT_TRUE(store.createSubcategory(name, category("Food").id));
        ASSERT_TRUE(app->didFinishLaunching());
    }

    Category category(const std::string& name) { return categoryNamed(app->allDependencies().storage(), name); }

    std::vector<Record> stored() {
        const auto records = app->allDependencies().storage().allRecords();
        // Two things can be missing, the result of the read and the list inside it. Either gives
        // an empty vector, so a failed read looks the same as a store without entries.
        return records && *records ? **records : std::vector<Record>{};
    }

    RecordViewController& entry() const { return dynamic_cast<RecordViewController&>(*top()); }
    CircularProgressViewController* overlay() const {
        // Null both when nothing is presented and when something other than the progress overlay
        // is.
        return dynamic_cast<CircularProgressViewController*>(tabs().presentedViewController());
    }

    void press(std::initializer_list<std::string_view> keys) { pressKeypadKeys(entry(), keys); }

    // Chooses a row of the table on top; what it starts is left waiting on the main queue.
    void tap(const std::string& title) {
        // Searches section by section and takes the first row with the title; a title that is not
        // there throws. Unlike the inherited tap, nothing is settled afterwards.
        const auto* source = table().tableDataSource();
        for (int s = 0; source && s < source->numberOfSections(); ++s)
            for (int r = 0; r < source->numberOfRows(s); ++r)
                if (source->cell({s, r}).title == title) return table().didSelectRow({s, r});
        throw std::runtime_error("no row " + title);
    }

    // The entry screen's attribute values: category, subcategory, note, date.
    std::vector<std::string> values() const {
        std::vector<std::string> out;
        // The four attributes are the rows of section 1, and one without a value reads "-".
        for (int r = 0; r < 4; ++r)
            out.push_back(entry().tableDataSource()->cell({1, r}).valueText.value_or("-"));
        return out;
    }
    static std::string day(int y, int m, int d) {
        return IcuPeriodStringFormatter().dayText(y, m, d, DayStringFormat::full,
                                                             icu::Locale::getDefault());
    }

    // The overlay stays until the queue has moved on by the mark's duration, so tests call this
    // after Save and before they look at what follows it.
    void finishSaving() { fakes.mainQueue->advance(CircularProgressViewController::kMarkDuration); }

};

TEST_F(NewEntryEndToEnd, TypesPicksAndSavesThenStartsOver) {
    launch();
    ASSERT_EQ(tabs().selectedIndex(), 0);
    ASSERT_TRUE(entry().isKeyboardOnScreen()) << "the keypad opens by itself";
    EXPECT_EQ(entry().signKeyStyle().tint, palette::amountRed);
    // Kept to check by address that the pickers and the save return to this same screen and not to
    // a new one.
    auto& screen = entry();

    // Hiding the keypad with an amount typed goes on to the category list, and Food, which has
    // subcategories, goes on to theirs.
    press({"2", "5", "0", "hide"});
    EXPECT_EQ(table().title(), "Category");
    EXPECT_TRUE(stack(0).isTabBarHidden());
    tap("Food");
    EXPECT_EQ(table().title(), "Subcategory");
    tap("Coffee");
    ASSERT_EQ(top(), &screen);
    EXPECT_THAT(values(), ElementsAre("Food", "Coffee", "-", day(2024, 5, 10)));
    // Amount and category are now both set, and the Save row shows in blue that the entry can be
    // saved.
    EXPECT_EQ(table().tableDataSource()->cell({2, 0}).titleColor, palette::systemBlue);

    tap("Save");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->state(), CircularProgressViewController::State::success);
    finishSaving();
    EXPECT_EQ(overlay(), nullptr);

    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    // The digits 250 were typed under the red minus sign that a new entry starts with, so the
    // stored amount is negative.
    EXPECT_DOUBLE_EQ(records[0].data.amount, -250);
    EXPECT_EQ(records[0].data.category->data.name, "Food");
    EXPECT_EQ(records[0].data.subcategory->data.name, "Coffee");
    EXPECT_EQ(records[0].data.date, at(2024, 5, 10, 14, 30)) << "today, wall-clock time";

    EXPECT_EQ(top(), &screen);
    EXPECT_TRUE(entry().amountCellViewModel().isPlaceholder);
    EXPECT_EQ(entry().state().amountState.sign, AmountState::Sign::negative);
    EXPECT_THAT(values(), ElementsAre("-", "-", "-", day(2024, 5, 10)));
    // The pickers' coordinators are released by work on the main queue, so it has to run before
    // they are counted.
    fakes.settle();
    auto& entryFlow =
        dynamic_cast<BaseCoordinator&>(*app->appCoordinator()->mainFlow()->childCoordinators().at(0));
    EXPECT_TRUE(entryFlow.childCoordinators().empty()) << "the pickers' flows are gone";

    tabs().setSelectedIndex(1);
    EXPECT_EQ(table().tableDataSource()->cell({0, 0}).subtitle, "1 entry")
        << "the journal reads the new entry";
}

TEST_F(NewEntryEndToEnd, IncompleteEntriesAndAChangedCategory) {
    launch();
    // With nothing typed, hiding the keypad stays on the entry instead of opening the category
    // list.
    press({"hide"});
    tap("Save");
    EXPECT_EQ(overlay(), nullptr) << "no category: only the hint";
    tap("Category");
    // Chosen from the entry's own row, Food returns straight to the entry, although the quick path
    // would ask for a subcategory next.
    tap("Food");
    tap("Save");
    EXPECT_EQ(overlay(), nullptr) << "amount 0 does nothing";

    tap("Subcategory");
    tap("Bakery");
    // Choosing Food again must not touch Bakery. Only a different category clears the subcategory,
    // which would otherwise belong to the wrong parent.
    tap("Category");
    tap("Food");
    EXPECT_THAT(values().at(1), "Bakery") << "the same category keeps the subcategory";
    tap("Category");
    tap("Salary");
    EXPECT_THAT(values().at(1), "-") << "another clears it";
    EXPECT_TRUE(stored().empty());
}

TEST_F(NewEntryEndToEnd, AChosenDateSurvivesTheReturnAndTheTabRestampsAnUntouchedEntryLater) {
    launch();
    press({"hide"});
    tap("Date");
    auto& dates = dynamic_cast<DatePickerViewController&>(*top());
    EXPECT_EQ(dates.input().inputType, DateInputType::standardPicker);
    EXPECT_EQ(dates.selectedShortcut(), DatePickerViewController::Shortcut::today);
    // The shortcut only moves the selection; the bar button confirms it and goes back to the
    // entry.
    dates.selectShortcut(DatePickerViewController::Shortcut::yesterday);
    dates.tapRightBarButton();
    EXPECT_THAT(values().at(3), day(2024, 5, 9));

    // Two days after 10 May is 12 May. Only the date had been changed, so the entry still counts
    // as untouched and takes the new day when its tab is selected again.
    fakes.clock->advance(2 * 86400);
    tabs().setSelectedIndex(1);
    tabs().setSelectedIndex(0);
    EXPECT_THAT(values().at(3), day(2024, 5, 12)) << "restamped when the tab comes back";

    // The calendar when the settings say so.
    ASSERT_TRUE(fakes.userDefaults->set(settingsKeys::kKeyOldDatePicker, false));
    tap("Date");
    EXPECT_EQ(dynamic_cast<DatePickerViewController&>(*top()).input().inputType, DateInputType::calendar);
}

TEST_F(NewEntryEndToEnd, TheKeyboardAloneTypesTheAmount) {
    launch();
    // Keys are delivered to the root controller, as a window would do, and have to find their own
    // way to the keypad. The returned value tells whether something took the key.
    auto& root = *app->window()->rootViewController();
    for (const auto* key : {"1", "9", ".", "9", "9"})
        EXPECT_TRUE(deliverKeyPress(root, KeyEvent::character(key)));
    // F9 turns the sign, which is why the amount is stored as 19.99 and not as -19.99.
    EXPECT_TRUE(deliverKeyPress(root, KeyEvent::named(KeyEvent::Key::f9)));
    EXPECT_TRUE(deliverKeyPress(root, KeyEvent::named(KeyEvent::Key::enter)));
    EXPECT_EQ(table().title(), "Category") << "hiding the keypad goes on to the category";
    EXPECT_FALSE(deliverKeyPress(root, KeyEvent::character("5"))) << "the list is not the keypad";
    tap("Salary");
    tap("Save");
    finishSaving();
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_DOUBLE_EQ(stored()[0].data.amount, 19.99);
}

// Starts each test inside the edit of a stored entry, reached through the journal's months and
// days.
class JournalEditEndToEnd : public NewEntryEndToEnd {
protected:
    void SetUp() override {
        NewEntryEndToEnd::SetUp();
        launch();
        ASSERT_TRUE(app->allDependencies().storage().addRecord(
            {-12.5, category("Food"), std::nullopt, "lunch", at(2024, 3, 14, 13)}));
        tabs().setSelectedIndex(1);
        // With a single entry in the store, the first row is the right one at each of the three
        // levels.
        table().didSelectRow({0, 0});  // March
        table().didSelectRow({0, 0});  // the 14th
        table().didSelectRow({0, 0});  // the entry
    }
};

TEST_F(JournalEditEndToEnd, SavingAnEditClosesItAndTheJournalShowsTheChange) {
    // The edit is closed by the save below, so this reference is used only before it.
    auto& screen = entry();
    EXPECT_EQ(screen.title(), "");
    EXPECT_THAT(values(), ElementsAre("Food", "-", "lunch", day(2024, 3, 14)));
    EXPECT_FALSE(screen.isKeyboardOnScreen());

    tap(table().tableDataSource()->cell({0, 0}).title);
    // The amount reads 12.5 with a minus sign. Three backspaces remove the 5, the point and the 2,
    // and typing 8 after the remaining 1 gives 18, so the entry becomes -18.
    press({"backspace", "backspace", "backspace", "8", "hide"});
    tap("Note");
    dynamic_cast<NoteViewController&>(*top()).setText("lunch with Ann");
    top()->tapRightBarButton();
    tap("Save");
    finishSaving();

    auto* day = dynamic_cast<DayViewController*>(top());
    ASSERT_NE(day, nullptr) << "the edit closed";
    const Cell row = day->tableDataSource()->cell({0, 0});
    EXPECT_EQ(row.subtitle, "lunch with Ann");
    EXPECT_EQ(row.valueText, app->allDependencies().presentationServices().amountFormatter->amountText(-18));
    // Still one entry: the edit changed the stored one and did not add a second.
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].data.date, at(2024, 3, 14, 13)) << "an edit keeps its date";
}

TEST_F(JournalEditEndToEnd, ShakeClearsTheNewEntryButNeverAnEdit) {
    ASSERT_TRUE(fakes.userDefaults->set(settingsKeys::kKeyShakeToClear, true));
    auto& root = *app->window()->rootViewController();
    // The shake is taken even on an edit, so the true result alone does not mean that something
    // was cleared; the amount has to be checked as well.
    EXPECT_TRUE(deliverShake(root));
    EXPECT_DOUBLE_EQ(entry().state().amountState.amount(), -12.5) << "the edit keeps its entry";

    // The edit stays open on the journal's tab while the new entry on the first tab gets the
    // second shake.
    tabs().setSelectedIndex(0);
    press({"4", "2"});
    EXPECT_TRUE(entry().isShakeToClearAvailable());
    EXPECT_TRUE(deliverShake(root));
    EXPECT_TRUE(entry().state().amountState.stack().empty());
    // Clearing also puts the keypad away, so typing again would first need the amount row.
    EXPECT_FALSE(entry().isKeyboardOnScreen());
}

}  // namespace
}  // namespace purso::testing
