/*
 * Drives the journal, month and day screens over a small fixed set of entries, and checks the rows
 * they show, the selections they report and the changes they announce to an observer. The tests
 * act as the user would, through row selection, deletion and search text, then read the table
 * again and, for deletions, the store as well. Searches can be held to answer out of order, and
 * reads or deletions can be made to fail. The last tests check the grouping of entries by day on
 * its own and the coordinator that pushes these screens on one navigation stack.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include "JournalFixture.h"
#include "common/RecordListDataSource.h"
#include "journal/DayViewController.h"
#include "journal/JournalFlowCoordinator.h"
#include "journal/JournalViewController.h"
#include "journal/MonthViewController.h"
#include "kit/alerts/AlertController.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using Kind = ScreenChange::Kind;

// Keeps a copy of every item reported, so a test can tell a selection made once from one ignored
// or repeated.
struct SelectionLog final : JournalScreen::Delegate, MonthScreen::Delegate, DayScreen::Delegate {
    void didSelectMonth(const Month& month) override { months.push_back(month); }
    void didSelectDay(const Day& day) override { days.push_back(day); }
    void didSelectRecord(const Record& record) override { records.push_back(record); }
    std::vector<Month> months;
    std::vector<Day> days;
    std::vector<Record> records;
};

// Adds six entries on four days in two months, and builds each screen wired to the same double,
// selection log and change log.
class JournalScreensTest : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        food = category("Food");
        bakery = subcategory(food, "Bakery");
        const Category salary = category("Salary"), rent = category("Rent");
        // The hours of 5 May are added as 10, 18, 8, so a list in time order can't come from
        // insertion order. The text 12.5 can be found three ways: in this negative amount, in the
        // note of 3 May and in the positive salary of 10 April.
        add(-12.5, food, at(2024, 5, 5, 10), "lunch");
        add(0, food, at(2024, 5, 5, 18));
        add(-3, food, at(2024, 5, 5, 8), "bread", bakery);
        add(-7, food, at(2024, 5, 3), "paid 12.5 twice");
        add(12.5, salary, at(2024, 4, 10));
        add(-1000, rent, at(2024, 4, 1));
    }

    // Expected titles come from the formatter the screens hold, so the tests compare with its
    // output and need no month or day names spelled out for a locale.
    std::string monthText(int y, int m) const { return periodFormatter->monthText(y, m, icu::Locale::getDefault()); }
    std::string dayText(int y, int m, int d) const {
        return periodFormatter->dayText(y, m, d, DayStringFormat::full, icu::Locale::getDefault());
    }

    // The journal screen as the root of a stack in the window.
    std::shared_ptr<JournalViewController> showJournal() {
        // The fixture's window is already visible, so making the stack its root can bring the
        // screen up at once. The data source, delegates and observer are therefore set before
        // that.
        auto screen = std::make_shared<JournalViewController>(amountFormatter, periodFormatter);
        screen->dataSource = journal.get();
        screen->delegate = &selections;
        screen->actionDelegate = journal.get();
        screen->setObserver(changes.observer());
        window.setRootViewController(std::make_shared<NavigationController>(screen));
        return screen;
    }

    // The index follows the store's order, newest first: 0 is May 2024 and 1 is April 2024. An
    // index past the last month throws from at().
    std::shared_ptr<MonthViewController> showMonth(int index) {
        auto screen = std::make_shared<MonthViewController>(ok(store->months()).at(static_cast<std::size_t>(index)),
                                                            periodFormatter);
        screen->dataSource = journal.get();
        screen->delegate = &selections;
        screen->actionDelegate = journal.get();
        screen->setObserver(changes.observer());
        window.setRootViewController(std::make_shared<NavigationController>(screen));
        return screen;
    }

    std::shared_ptr<DayViewController> showDay(const Day& day) {
        auto screen = std::make_shared<DayViewController>(day, amountFormatter, periodFormatter);
        screen->dataSource = journal.get();
        screen->delegate = &selections;
        screen->actionDelegate = journal.get();
        screen->setObserver(changes.observer());
        window.setRootViewController(std::make_shared<NavigationController>(screen));
        return screen;
    }

    // Answers the alert the screen presented.
    void answer(ViewController& screen, int button) {
        // The alert is looked up on the navigation stack because a presentation goes to the root
        // of the containment, not to the screen that asked for it. If there is none, the assertion
        // ends this helper only, and the calling test goes on with the failure recorded.
        auto* alert = dynamic_cast<AlertController*>(screen.navigationController()->presentedViewController());
        ASSERT_NE(alert, nullptr);
        alert->tapAction(button);
    }

    Category food;
    Subcategory bakery;
    SelectionLog selections;
    ChangeLog changes;
};

TEST_F(JournalScreensTest, AnEmptyJournalHasNoSection) {
    // Removes both months the fixture added. The journal must then have no section at all, which
    // differs from one section with no rows.
    for (const auto& month : ok(store->months())) ASSERT_TRUE(store->deleteMonth(month.id));
    auto screen = showJournal();
    EXPECT_EQ(screen->title(), "Journal");
    EXPECT_TRUE(screen->prefersLargeTitle());
    ASSERT_TRUE(screen->searchBar());
    EXPECT_FALSE(screen->searchBar()->dimsBackgroundDuringSearch);
    EXPECT_TRUE(screen->searchBar()->dismissesKeyboardInteractively);
    ASSERT_NE(screen->tableDataSource(), nullptr);
    EXPECT_EQ(screen->tableDataSource()->numberOfSections(), 0);
}

TEST_F(JournalScreensTest, MonthsNewestFirstWithTheirCounts) {
    auto screen = showJournal();
    const auto cells = cellsOf(screen->tableDataSource());
    // Both months share one section. May counts 4 entries (three on the 5th, one on the 3rd) and
    // April counts 2.
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_EQ(cells[0].size(), 2u);
    EXPECT_EQ(cells[0][0].title, monthText(2024, 5));
    EXPECT_EQ(cells[0][0].subtitle, "4 entries");
    EXPECT_EQ(cells[0][1].title, monthText(2024, 4));
    EXPECT_EQ(cells[0][1].subtitle, "2 entries");
    EXPECT_EQ(cells[0][0].titleFont, (Font{16, true}));
    EXPECT_EQ(cells[0][0].subtitleFont, (Font{12, false}));
    EXPECT_EQ(cells[0][0].subtitleColor, palette::tertiaryLabel);
    EXPECT_EQ(cells[0][0].accessory, CellAccessory::disclosureIndicator);
    EXPECT_TRUE(cells[0][0].deletable);

    // Row 1 is April, the last of two rows. The next two calls point one row and one section past
    // the end, so only the first may reach the delegate.
    screen->didSelectRow({0, 1});
    screen->didSelectRow({0, 2});
    screen->didSelectRow({1, 0});
    ASSERT_EQ(selections.months.size(), 1u) << "rows out of range are ignored";
    EXPECT_EQ(selections.months[0].data, (Month::Data{2024, 4}));
}

TEST_F(JournalScreensTest, SearchTextSwitchesBetweenMonthsAndEntries) {
    auto screen = showJournal();
    // Text made only of whitespace gives no query. Other text becomes the query exactly as typed,
    // so the spaces around lunch stay.
    const struct Case {
        const char* text;
        std::optional<std::string> query;
    } cases[] = {
        {"   ", std::nullopt}, {"\n\t", std::nullopt}, {" lunch ", " lunch "}, {"", std::nullopt}, {"12.5", "12.5"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the expectation below covers one change of text. Going from
        // one blank text to another still announces a reload.
        changes.changes.clear();
        screen->setSearchText(c.text);
        EXPECT_EQ(screen->state().query, c.query) << '"' << c.text << '"';
        EXPECT_THAT(changes.kinds(), ElementsAre(Kind::reloadData));
    }
    // Five texts were set but only the two that aren't blank reached the data source.
    EXPECT_THAT(journal->searches, ElementsAre(" lunch ", "12.5")) << "blank text searches nothing; typed text as is";
}

TEST_F(JournalScreensTest, OnlyTheAnswerForTheLatestTextIsShownAndTheListKeepsTheLastMeanwhile) {
    auto screen = showJournal();
    const auto months = titlesOf(screen->tableDataSource());
    // From here the double parks each answer, and the test decides when and in which order they
    // arrive.
    journal->holdSearches = true;
    screen->setSearchText("12.5");
    EXPECT_TRUE(screen->isSearching());
    EXPECT_EQ(titlesOf(screen->tableDataSource()), months) << "the months until the first answer";
    screen->setSearchText("lunch");
    // Held answers are in the order of asking: index 0 belongs to 12.5 and index 1 to lunch.
    ASSERT_EQ(journal->heldSearches.size(), 2u);

    changes.changes.clear();
    // The newer search is answered first. Its answer ends the searching state and replaces the
    // months.
    journal->heldSearches[1]();
    EXPECT_FALSE(screen->isSearching());
    EXPECT_THAT(changes.kinds(), ElementsAre(Kind::content, Kind::reloadData));
    EXPECT_THAT(titlesOf(screen->tableDataSource()), ElementsAre(ElementsAre("Food")));
    // This answer holds three entries, Food, Food and Salary. Had it been accepted, the single
    // Food row would be gone.
    journal->heldSearches[0]();
    EXPECT_THAT(titlesOf(screen->tableDataSource()), ElementsAre(ElementsAre("Food"))) << "an older answer is dropped";

    // Starts the third held search, at index 2. The list keeps the lunch result until an answer
    // comes.
    screen->setSearchText("12.5");
    EXPECT_TRUE(screen->isSearching());
    EXPECT_THAT(titlesOf(screen->tableDataSource()), ElementsAre(ElementsAre("Food"))) << "the last answer stays";
    // Blank text starts no search, so the one at index 2 is still open and arrives below, when the
    // months are already back. It must change neither the query nor the rows.
    screen->setSearchText("");
    EXPECT_FALSE(screen->isSearching()) << "back to the months, nothing sought";
    journal->heldSearches[2]();
    EXPECT_EQ(screen->state().query, std::nullopt);
    EXPECT_EQ(titlesOf(screen->tableDataSource()), months) << "the months stay";
}

TEST_F(JournalScreensTest, SearchFindsNoteAndBothSignsOfTheAmountUnderDayHeaders) {
    auto screen = showJournal();
    screen->setSearchText("12.5");
    const auto* table = screen->tableDataSource();
    // One match for each way of finding 12.5: the amount -12.5 on 5 May, the note on 3 May and the
    // amount 12.5 on 10 April. Each falls on its own day, hence three sections, newest first.
    EXPECT_THAT(headersOf(table), ElementsAre(dayText(2024, 5, 5), dayText(2024, 5, 3), dayText(2024, 4, 10)));
    EXPECT_THAT(titlesOf(table), ElementsAre(ElementsAre("Food"), ElementsAre("Food"), ElementsAre("Salary")));

    // Section 2 is 10 April, whose only match is the salary. The positive amount shows that the
    // row maps to the right record.
    screen->didSelectRow({2, 0});
    ASSERT_EQ(selections.records.size(), 1u);
    EXPECT_EQ(selections.records[0].data.amount, 12.5);

    screen->setSearchText("lunch");
    // Search results name the day even when there is only one section, whereas the day screen
    // leaves that header out.
    EXPECT_THAT(headersOf(screen->tableDataSource()), ElementsAre(dayText(2024, 5, 5)))
        << "one day still has its header";
}

// A search read without a match says so with the text sought, as a line that opens nothing; so
// does one whose last entry found is deleted. A failed read says nothing (AFailedReadShowsAnEmptyList).
TEST_F(JournalScreensTest, ASearchWithoutAMatchSaysSoWithTheTextSought) {
    auto screen = showJournal();
    // The spaces are part of the query, yet the message below quotes the text without them.
    screen->setSearchText("  xyz ");
    auto cells = cellsOf(screen->tableDataSource());
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_EQ(cells[0].size(), 1u);
    EXPECT_EQ(cells[0][0].title, "No entries match \u201Cxyz\u201D");
    EXPECT_EQ(cells[0][0].titleColor, palette::secondaryLabel);
    EXPECT_FALSE(cells[0][0].selectable);
    EXPECT_FALSE(cells[0][0].deletable);
    // The message sits at a valid index path, so an ordinary range check would let these calls
    // through. Neither may be taken for an action on an entry.
    screen->didSelectRow({0, 0});
    screen->commitDelete({0, 0});
    EXPECT_TRUE(selections.records.empty());
    EXPECT_EQ(store->allRecords().value()->size(), 6u) << "the line deletes nothing";

    screen->setSearchText("lunch");
    EXPECT_THAT(titlesOf(screen->tableDataSource()), ElementsAre(ElementsAre("Food")));
    changes.changes.clear();
    // Deleting an entry happens without an alert, unlike a month. This was the only match for
    // lunch, so the list turns into the message while the search stays active.
    screen->commitDelete({0, 0});
    EXPECT_FALSE(changes.changes.empty());
    EXPECT_THAT(titlesOf(screen->tableDataSource()), ElementsAre(ElementsAre("No entries match \u201Clunch\u201D")));
}

TEST_F(JournalScreensTest, DeletingAMonthAsksWithItsCount) {
    auto screen = showJournal();
    screen->commitDelete({0, 0});
    auto* alert = dynamic_cast<AlertController*>(screen->navigationController()->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "This month contains 4 entries. Are you sure you want to delete 4 entries?");

    changes.changes.clear();
    // Button 1 cancels and button 0 deletes. Cancelling must still announce a change, because the
    // row's swipe stays open until editing ends.
    answer(*screen, 1);
    EXPECT_THAT(changes.kinds(), ElementsAre(Kind::endEditing)) << "cancel closes the swipe";
    EXPECT_EQ(ok(store->months()).size(), 2u);

    // Copied before the deletion, since its id is needed afterwards to ask for the days of a month
    // that is gone.
    const Month may = ok(store->months()).at(0);
    changes.changes.clear();
    screen->commitDelete({0, 0});
    answer(*screen, 0);
    // April is still in the section, so only the row is announced as deleted. The last change is
    // compared because others may come before it.
    EXPECT_EQ(changes.changes.back(), ScreenChange::rowsDeleted({{0, 0}}));
    EXPECT_THAT(titlesOf(screen->tableDataSource()), ElementsAre(ElementsAre(monthText(2024, 4))));
    EXPECT_EQ(ok(store->months()).size(), 1u);
    const auto daysOfMay = store->days(may.id);
    // The store may answer for a missing month with an error or with an empty list; both mean that
    // no day was left behind.
    EXPECT_TRUE(!daysOfMay || daysOfMay->empty()) << "the month's days are gone with it";

    // April has moved up to row 0. With it the section becomes empty, so the section is announced
    // as deleted instead of the row.
    screen->commitDelete({0, 0});
    answer(*screen, 0);
    EXPECT_EQ(changes.changes.back(), ScreenChange::sectionsDeleted({0})) << "the last row takes its section";
    EXPECT_EQ(screen->tableDataSource()->numberOfSections(), 0);
}

TEST_F(JournalScreensTest, AFailedDeletionKeepsTheRow) {
    auto month = showMonth(0);
    // Only deletions fail from here on, so the screens can still read and show their rows.
    journal->failDeletes = true;
    month->commitDelete({0, 0});
    answer(*month, 0);
    // After a failed deletion the screen ends editing, and it must not announce a deleted row: the
    // store still has it, and both days stay listed.
    EXPECT_EQ(changes.changes.back(), ScreenChange::of(Kind::endEditing, true));
    EXPECT_EQ(cellsOf(month->tableDataSource()).at(0).size(), 2u);

    // Day 0 is 5 May with its three entries. The day screen deletes without asking, so there is no
    // alert to answer before the failure shows.
    auto day = showDay(ok(store->days(month->input.id)).at(0));
    day->commitDelete({0, 0});
    EXPECT_EQ(changes.changes.back(), ScreenChange::of(Kind::endEditing, true));
    EXPECT_EQ(cellsOf(day->tableDataSource()).at(0).size(), 3u);
}

TEST_F(JournalScreensTest, DayScreenListsItsEntriesInOneSectionWithoutHeader) {
    auto month = showMonth(0);
    EXPECT_EQ(month->title(), monthText(2024, 5));
    EXPECT_THAT(titlesOf(month->tableDataSource()), ElementsAre(ElementsAre(dayText(2024, 5, 5), dayText(2024, 5, 3))));
    // The day reported here is the one the next screen is built from, so the two screens are
    // checked together as they follow each other in use.
    month->didSelectRow({0, 0});
    ASSERT_EQ(selections.days.size(), 1u);

    auto day = showDay(selections.days[0]);
    EXPECT_EQ(day->title(), dayText(2024, 5, 5));
    // A single nullopt means that there is one section and that it has no header; an empty list
    // would mean no section.
    EXPECT_THAT(headersOf(day->tableDataSource()), ElementsAre(std::nullopt));
    const auto cells = cellsOf(day->tableDataSource()).at(0);
    ASSERT_EQ(cells.size(), 3u);
    // Newest first: the entry of 0 at 18:00, lunch at 10:00, bread at 08:00.
    EXPECT_EQ(cells[0].title, "Food");
    // Zero is written without decimals, while -12.5 below is filled up to two places.
    EXPECT_EQ(cells[0].valueText, "0");
    EXPECT_EQ(cells[0].valueColor, palette::amountRed) << "zero is drawn red";
    EXPECT_EQ(cells[0].subtitle, std::nullopt);
    // The height depends on the note: 44 without a subtitle and 50 with one.
    EXPECT_EQ(cells[0].height, 44);
    EXPECT_EQ(cells[1].subtitle, "lunch");
    EXPECT_EQ(cells[1].valueText, "-12.50");
    EXPECT_EQ(cells[1].height, 50);
    // A subcategory is written after its category, separated by a colon.
    EXPECT_EQ(cells[2].title, "Food: Bakery");
    EXPECT_TRUE(cells[2].deletable);

    day->didSelectRow({0, 1});
    // The three entries have rows 0 to 2, so row 3 is ignored and one selection remains.
    day->didSelectRow({0, 3});
    ASSERT_EQ(selections.records.size(), 1u);
    EXPECT_EQ(selections.records[0].data.note, "lunch");
}

TEST_F(JournalScreensTest, DeletingTheLastEntryOfADayRemovesItsSectionAndTheDay) {
    auto month = showMonth(0);
    // Index 1 is 3 May, which holds a single entry, so deleting that entry empties the day.
    const Day may3 = ok(store->days(month->input.id)).at(1);
    auto day = showDay(may3);
    day->commitDelete({0, 0});
    EXPECT_EQ(changes.changes.back(), ScreenChange::sectionsDeleted({0}));
    EXPECT_EQ(day->tableDataSource()->numberOfSections(), 0);

    // A new screen reads the store afresh. The test deleted an entry and never the day, so the
    // missing row shows that an empty day doesn't remain.
    auto again = showMonth(0);
    EXPECT_THAT(titlesOf(again->tableDataSource()), ElementsAre(ElementsAre(dayText(2024, 5, 5))));
}

TEST_F(JournalScreensTest, AFailedReadShowsAnEmptyList) {
    journal->failReads = true;
    auto screen = showJournal();
    EXPECT_EQ(screen->tableDataSource()->numberOfSections(), 0);
    // A failed search shows no section and not the message that nothing matches, which would claim
    // that the entries had been looked through.
    screen->setSearchText("lunch");
    EXPECT_EQ(screen->tableDataSource()->numberOfSections(), 0);
    // The month screen has to load its rows first. Only then does a failing reload show that old
    // rows are cleared and not kept.
    journal->failReads = false;
    auto month = showMonth(0);
    journal->failReads = true;
    month->reloadData();
    EXPECT_EQ(month->tableDataSource()->numberOfSections(), 0);
}

TEST_F(JournalScreensTest, EntryListGroupsByDayNewestFirstKeepingTheGivenOrderWithinADay) {
    auto entries = all();  // newest first
    // Now oldest first, so entries[0] is the rent of 1 April. The sections must still come out
    // newest first, which shows that the list orders the days itself.
    std::reverse(entries.begin(), entries.end());
    // The flag matters only when all records fall on one day: with false the header is left out,
    // with true it stays. Four days have their headers even with false, and no records give no
    // sections.
    const struct Case {
        std::vector<Record> records;
        bool headerForOnlySection;
        std::vector<std::optional<std::string>> headers;
    } cases[] = {
        {entries, false, {dayText(2024, 5, 5), dayText(2024, 5, 3), dayText(2024, 4, 10), dayText(2024, 4, 1)}},
        {{entries[0]}, false, {std::nullopt}},
        {{entries[0]}, true, {dayText(2024, 4, 1)}},
        {{}, true, {}},
    };
    for (const auto& c : cases) {
        auto list = std::make_shared<RecordListDataSource>(amountFormatter, periodFormatter, DayStringFormat::full,
                                                           c.headerForOnlySection);
        list->setRecords(c.records);
        EXPECT_EQ(headersOf(list.get()), c.headers);
        if (!c.records.empty()) {
            // No delete action was given to this list, so its cells must not offer a deletion that
            // nothing would carry out.
            EXPECT_FALSE(list->cell({0, 0}).deletable) << "no delete action, no deletion";
        }
    }

    auto list = std::make_shared<RecordListDataSource>(amountFormatter, periodFormatter, DayStringFormat::full, true);
    list->setRecords(entries);
    ASSERT_EQ(list->sections.at(0).items.size(), 3u);
    // Given oldest first, the day's entries stay oldest first.
    EXPECT_EQ(list->sections[0].items[0].data.note, "bread");
    // The three entries of 5 May run 08:00, 10:00, 18:00, so the entry of 0 is last here, though
    // it comes first on the day screen.
    EXPECT_EQ(list->sections[0].items[2].data.amount, 0);
    // Index paths outside the sections give no record and a default cell, so callers need no range
    // check of their own.
    EXPECT_EQ(list->record({9, 0}), std::nullopt);
    EXPECT_EQ(list->cell({0, 9}), Cell{});
    // Section 3 is 1 April with the rent of -1000, and section 2 is 10 April with the salary of
    // 12.5: negative amounts are red and positive ones green.
    EXPECT_EQ(list->cell({3, 0}).valueColor, palette::amountRed);
    EXPECT_EQ(list->cell({2, 0}).valueColor, palette::amountGreen);
}

// A stand-in for the entry flow that edits an entry: it shows one screen and reports on demand.
struct EditFlowStub final : BaseCoordinator {
    // Shares ownership of the stack but only refers to the delegate, which must therefore outlive
    // the stub.
    EditFlowStub(std::shared_ptr<NavigationController> stack, RecordFlow::Delegate& delegate)
        : stack(std::move(stack)), delegate(delegate) {}
    void start() override {
        ++starts;
        // Puts a plain screen on the stack, so a test can see whether the parent takes it off
        // again.
        stack->pushViewController(std::make_shared<TableViewController>(), true);
    }
    void store() {
        // The delegate drops this flow from its children during the call, which could release the
        // last owner. The local pointer keeps the object alive until the method returns.
        auto keepAlive = shared_from_this();
        delegate.didStoreRecord(*this);
    }
    void leave() {
        // Needed for the same reason as in store(): the parent lets go of the flow while this
        // method is still running.
        auto keepAlive = shared_from_this();
        delegate.recordFlowDidLeave(*this);
    }
    std::shared_ptr<NavigationController> stack;
    RecordFlow::Delegate& delegate;
    int starts = 0;
};

TEST_F(JournalScreensTest, FlowPushesMonthThenDayThenEditsAnEntryOnTheSameStack) {
    auto stack = std::make_shared<NavigationController>();
    window.setRootViewController(stack);
    // The double is passed twice because it is both the source of the data and the delegate that
    // deletes.
    auto flow = std::make_shared<JournalFlowCoordinator>(stack, *journal, *journal,
                                                         PresentationServices{nullptr, amountFormatter, periodFormatter, nullptr});
    flow->start();
    auto* root = dynamic_cast<JournalViewController*>(stack->topViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(stack->prefersLargeTitles());

    root->didSelectRow({0, 0});
    auto* month = dynamic_cast<MonthViewController*>(stack->topViewController());
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->input.data, (Month::Data{2024, 5}));
    // Row 1 of May is the 3rd, so the day pushed next has a single entry.
    month->didSelectRow({0, 1});
    auto* day = dynamic_cast<DayViewController*>(stack->topViewController());
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->input.data, (Day::Data{2024, 5, 3}));

    day->didSelectRow({0, 0});
    // Journal, month and day are on the stack. Until the factory below is set, choosing an entry
    // must add nothing to them.
    EXPECT_EQ(stack->viewControllers().size(), 3u) << "without an entry flow nothing opens";

    std::vector<Record> edited;
    std::shared_ptr<EditFlowStub> editing;
    flow->recordEditFlowFactory = [&](const Record& record, std::shared_ptr<NavigationController> on,
                                      RecordFlow::Delegate& delegate) {
        edited.push_back(record);
        editing = std::make_shared<EditFlowStub>(on, delegate);
        return editing;
    };
    day->didSelectRow({0, 0});
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].data.note, "paid 12.5 twice");
    // The stub was only created by the factory, so this count shows that the journal's coordinator
    // starts its child, and does so once.
    EXPECT_EQ(editing->starts, 1);
    EXPECT_EQ(editing->stack, stack);
    EXPECT_EQ(flow->childCoordinators().size(), 1u);
    EXPECT_EQ(stack->viewControllers().size(), 4u);

    // The entry is changed in the store before the stub reports it, so the day screen has
    // something new to read when it comes back.
    ASSERT_TRUE(store->updateRecord(edited[0].id, {-8, food, std::nullopt, "changed", edited[0].data.date}));
    // The stub itself pops nothing. That the day screen is on top afterwards is the work of the
    // parent coordinator, which also drops the child.
    editing->store();
    EXPECT_TRUE(flow->childCoordinators().empty());
    EXPECT_EQ(stack->topViewController(), day) << "back on the day screen";
    EXPECT_EQ(cellsOf(day->tableDataSource()).at(0).at(0).subtitle, "changed") << "read anew as it reappears";

    // An edit left by the back button is dropped as well.
    day->didSelectRow({0, 0});
    ASSERT_EQ(flow->childCoordinators().size(), 1u);
    // Here the edit screen is gone before the flow reports, as with the back button, so the parent
    // has only the child left to remove.
    stack->popViewController(false);
    editing->leave();
    EXPECT_TRUE(flow->childCoordinators().empty());
}

}  // namespace
}  // namespace purso::testing
