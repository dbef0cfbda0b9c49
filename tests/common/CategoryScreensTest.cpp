// The category picking and editing screens with their flows, and the name, note and date
// screens, on a shown stack over a real store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/CategoryPickingFlowCoordinator.h"
#include "common/DatePickerViewController.h"
#include "common/EditCategoriesFlowCoordinator.h"
#include "common/NameViewController.h"
#include "common/NoteViewController.h"
#include "common/SubcategoryPickingFlowCoordinator.h"
#include "entry/EntryFixture.h"
#include "kit/alerts/AlertController.h"
#include "model/DateFunctions.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using Purpose = CategoryPickingFlow::Purpose;

// What the picking flows report to their parent.
struct PickingParent final : CategoryPickingFlow::Delegate,
                             SubcategoryPickingFlow::Delegate,
                             EditCategoriesFlow::Delegate {
    // The flows write into one list of events, so tests can check the order of reports as well as
    // their number. The purpose is kept apart, to show that it comes back as it was given.
    void didPickCategory(const Category& category, Purpose purpose, Coordinator&) override {
        events.push_back("picked " + category.data.name);
        purposes.push_back(purpose);
    }
    void categoryPickingFinished(Coordinator&) override { events.push_back("finished"); }
    // An empty optional is a real answer, the choice of no subcategory, and is written as "picked
    // none" to keep it apart from a subcategory's name.
    void didPickSubcategory(const std::optional<Subcategory>& subcategory, Purpose, Coordinator&) override {
        events.push_back(subcategory ? "picked " + subcategory->data.name : "picked none");
    }
    void subcategoryPickingFinished(Coordinator&) override { events.push_back("finished"); }
    void editCategoriesFinished(Coordinator&) override { events.push_back("finished"); }

    std::vector<std::string> events;
    std::vector<Purpose> purposes;
};

class CategoryScreensTest : public EntryTest {
protected:
    // The base comes first because it provides the stack and the store. A plain table is the root,
    // so a flow's list can be popped again and leave something below. Food is created before Café,
    // so the alphabetical lists in the tests do not merely repeat the order of creation.
    void SetUp() override {
        EntryTest::SetUp();
        stack->setViewControllers({std::make_shared<TableViewController>()}, false);
        food = category("Food");
        bakery = subcategory(food, "Bakery");
        category("Café");
        category("Transport");
    }

    // The caller holds the returned flow for as long as the test taps on its screens. The screen
    // it pushes becomes the top one, which is what table(), titles() and tap() then work on.
    std::shared_ptr<CategoryPickingFlowCoordinator> pickCategory(
        Purpose purpose, std::optional<Category> selected = std::nullopt) {
        auto flow = std::make_shared<CategoryPickingFlowCoordinator>(
            stack, CategoryPickingFlow::Input{purpose, selected}, *services, *services, parent, mainQueue);
        flow->start();
        return flow;
    }

    std::shared_ptr<SubcategoryPickingFlowCoordinator> pickSubcategory(Purpose purpose,
                                                                       const Category& owner) {
        auto flow = std::make_shared<SubcategoryPickingFlowCoordinator>(
            stack, SubcategoryPickingFlow::Input{purpose, owner, std::nullopt}, *services, *services, parent,
            mainQueue);
        flow->start();
        return flow;
    }

    // Needs the name screen on top. The right bar button confirms the text; a blank text leaves
    // the screen where it is.
    void enterName(const std::string& name) {
        auto& screen = topAs<NameViewController>();
        screen.setText(name);
        screen.tapRightBarButton();
    }

    // Asks the data source for each row of the first section, so it reports what the list would
    // show without any drawing. Titles come in row order.
    std::vector<std::string> checked() const {
        std::vector<std::string> out;
        const auto* source = table().tableDataSource();
        for (int r = 0; r < source->numberOfRows(0); ++r)
            if (source->cell({0, r}).accessory == CellAccessory::checkmark)
                out.push_back(source->cell({0, r}).title);
        return out;
    }

    // Null when nothing is presented and also when the presented screen is no alert, so tests
    // check it before they read a message or tap an action.
    AlertController* alert() const {
        return dynamic_cast<AlertController*>(stack->presentedViewController());
    }

    Category food;
    Subcategory bakery;
    // Declared in the fixture, so it outlives the flows that the tests create as local variables
    // and that report to it.
    PickingParent parent;
};

TEST_F(CategoryScreensTest, EveryPickingListButTheBatchFiltersCanAdd) {
    const struct Case {
        Purpose purpose;
        bool canAdd;
        const char* categoryTitle;
        const char* subcategoryTitle;
    } cases[] = {
        {Purpose::recordCategory, true, "Category", "Subcategory"},
        {Purpose::batchChangePredicateCategory, false, "Category", "Subcategory"},
        {Purpose::batchChangeNewCategory, true, "New category", "New subcategory"},
    };
    for (const auto& c : cases) {
        auto categories = pickCategory(c.purpose);
        EXPECT_EQ(top()->title(), c.categoryTitle);
        EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
        EXPECT_EQ(top()->rightBarButtonItem().has_value(), c.canAdd);
        // The button is an optional, so its kind is read only in the cases that have one.
        if (c.canAdd) {
            EXPECT_EQ(top()->rightBarButtonItem()->systemItem, BarButtonItem::SystemItem::add);
        }
        // Pushed over the category list, so top() now means the subcategory list.
        auto subcategories = pickSubcategory(c.purpose, food);
        EXPECT_EQ(top()->title(), c.subcategoryTitle);
        EXPECT_EQ(top()->rightBarButtonItem().has_value(), c.canAdd);
        // Takes both lists off, so the next purpose starts from the bare root again.
        stack->popToRootViewController(false);
    }
}

TEST_F(CategoryScreensTest, SearchNarrowsTheListAndTheSelectedItemIsChecked) {
    auto flow = pickCategory(Purpose::recordCategory, food);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Café", "Food", "Transport")));
    EXPECT_THAT(checked(), ElementsAre("Food"));
    // Capital letters find "Café", so the search ignores case.
    table().setSearchText("CAF");
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Café")));
    table().setSearchText("  ");
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Café", "Food", "Transport")))
        << "spaces only: the full list";
    // Set before the text changes, because the change causes the read that has to fail. With a
    // working read "o" would match Food and Transport, so the empty list can only come from the
    // failure.
    services->failReads = true;
    table().setSearchText("o");
    EXPECT_THAT(titles(), ElementsAre(ElementsAre())) << "a failed read shows an empty list";

    services->failReads = false;
    table().setSearchText("");
    // The check mark moves from Food to Transport with the tap. The single event below also shows
    // that the searches before it reported nothing.
    tap("Transport");
    EXPECT_THAT(checked(), ElementsAre("Transport"));
    EXPECT_THAT(parent.events, ElementsAre("picked Transport"));
    EXPECT_THAT(parent.purposes, ElementsAre(Purpose::recordCategory));
}

TEST_F(CategoryScreensTest, AnEmptyListSaysHowToAddAndASearchWithoutMatchOffersToCreateTheName) {
    // Removes what SetUp stored, so that the lists below start out empty.
    for (const auto& name : {"Café", "Food", "Transport"}) ASSERT_TRUE(store->deleteCategory(findCategory(name)->id));
    // Neither the hint nor the offer to create belongs in a list that only filters, so it shows a
    // section without rows.
    auto filter = pickCategory(Purpose::batchChangePredicateCategory);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre())) << "a list that cannot add offers nothing";
    stack->popToRootViewController(false);

    auto flow = pickCategory(Purpose::recordCategory);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("No categories yet. Add the first one with the + button.")));
    EXPECT_FALSE(table().tableDataSource()->cell({0, 0}).selectable);
    // Selects the row directly, past its selectable flag: the hint must not count as a pick even
    // then.
    table().didSelectRow({0, 0});
    EXPECT_TRUE(parent.events.empty());

    // The spaces around the search text are dropped in the offered title and in the name that is
    // stored, "Groceries".
    table().setSearchText("  Groceries ");
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Create “Groceries”")));
    // One tap does both steps: it creates the category and reports it as picked, without the name
    // screen.
    tap("Create “Groceries”");
    EXPECT_TRUE(findCategory("Groceries"));
    EXPECT_THAT(parent.events, ElementsAre("picked Groceries"));
}

TEST_F(CategoryScreensTest, AnEnteredNameIsTrimmedAndAnExistingNamePicksTheExistingItem) {
    auto flow = pickCategory(Purpose::batchChangeNewCategory);
    table().tapRightBarButton();
    EXPECT_EQ(topAs<NameViewController>().text(), "");
    EXPECT_EQ(topAs<NameViewController>().kind(), ScreenKind::nameInput);
    // Nothing but white space is left empty by trimming, so no category is created and the name
    // screen stays for another try.
    enterName(" \n ");
    EXPECT_NE(dynamic_cast<NameViewController*>(top()), nullptr) << "a blank name does nothing";
    // Trimmed to "Food", which exists. The creation is still attempted, as the recorded name
    // shows, and after the refusal the stored category is picked, so the store keeps its three
    // categories.
    enterName("  Food \n");
    EXPECT_THAT(parent.events, ElementsAre("picked Food"));
    EXPECT_THAT(services->created, ElementsAre("Food")) << "refused by the store, picked all the same";
    EXPECT_EQ(ok(store->categories()).size(), 3u);

    // The list is on top again after the pick, so its add button can be used a second time.
    table().tapRightBarButton();
    enterName("Fuel");
    EXPECT_THAT(parent.events, ElementsAre("picked Food", "picked Fuel"));
    EXPECT_TRUE(findCategory("Fuel"));
    // The new name appears without a new search or a new flow: the list was read again after the
    // creation.
    EXPECT_THAT(titles().at(0), ::testing::Contains("Fuel"));
}

TEST_F(CategoryScreensTest, TheSubcategoryListEndsWithTheNoSubcategoryRow) {
    auto flow = pickSubcategory(Purpose::recordCategory, food);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Bakery", "No subcategory")));
    table().setSearchText("zzz");
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("No subcategory"))) << "also under a search";
    tap("No subcategory");
    EXPECT_THAT(parent.events, ElementsAre("picked none"));

    // A stored subcategory that bears the row's name is still a subcategory.
    ASSERT_TRUE(store->createSubcategory("No subcategory", food.id));
    // The rows are now Bakery, the stored subcategory and the fixed row, in this order.
    auto again = pickSubcategory(Purpose::recordCategory, food);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Bakery", "No subcategory", "No subcategory")));
    // Two rows share one title, so the row is chosen by its index. Index 1 is the stored
    // subcategory and is reported by name; the fixed row at index 2 would give "picked none".
    // Telling them apart by title would lose the stored one.
    table().didSelectRow({0, 1});
    EXPECT_THAT(parent.events, ElementsAre("picked none", "picked No subcategory"));

    auto empty = pickSubcategory(Purpose::recordCategory, *findCategory("Transport"));
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("No subcategory"))) << "even without subcategories";
    table().tapRightBarButton();
    enterName("Taxi");
    EXPECT_THAT(parent.events.back(), "picked Taxi");
}

// A list counts as left when it is off the stack, not when another screen covers it.
TEST_F(CategoryScreensTest, LeavingAListWithoutAPickEndsTheFlowOnce) {
    auto flow = pickCategory(Purpose::recordCategory);
    table().tapRightBarButton();
    // Queued work runs before the look at the events. Without this an end that was reported too
    // early could still wait in the queue, and the check would pass for the wrong reason.
    mainQueue->drain();
    EXPECT_TRUE(parent.events.empty()) << "covered by the name screen: still picking";
    // The first pop removes the name screen, the second the list itself, and only then may the
    // flow end.
    stack->popViewController(false);
    stack->popViewController(false);
    mainQueue->drain();
    EXPECT_THAT(parent.events, ElementsAre("finished"));

    // After a pick, the list's leaving must not add a "finished", or the parent would get two
    // answers from one flow.
    auto picked = pickCategory(Purpose::recordCategory);
    tap("Food");
    stack->popViewController(false);
    mainQueue->drain();
    EXPECT_THAT(parent.events, ElementsAre("finished", "picked Food")) << "a pick is the only answer";
}

class EditCategoriesTest : public CategoryScreensTest {
protected:
    // The entries give each kind of question its case: Food has two, one of them in Bakery,
    // Transport has one and Café none. They are stored before the flow starts.
    void SetUp() override {
        CategoryScreensTest::SetUp();
        add(-3, food, at(2024, 5, 1), std::nullopt, bakery);
        add(-4, food, at(2024, 5, 2));
        add(-5, *findCategory("Transport"), at(2024, 5, 2));
        flow =
            std::make_shared<EditCategoriesFlowCoordinator>(stack, *services, *services, &parent, mainQueue);
        flow->start();
    }

    // Kept as a member because the tests work on its screens long after SetUp has returned.
    std::shared_ptr<EditCategoriesFlowCoordinator> flow;
};

TEST_F(EditCategoriesTest, DeletingAsksWithTheEntryCountAndCancelKeepsEverything) {
    EXPECT_EQ(top()->title(), "Categories");
    EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Café", "Food", "Transport")));
    ChangeLog changes;
    // Observes the list from here on, so the last recorded change tells how the table was asked to
    // answer a delete.
    table().setObserver(changes.observer());

    // Row 1 is Food. Its two entries include the one in Bakery, so the count covers the entries
    // with a subcategory as well.
    table().commitDelete({0, 1});
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(),
              "This category contains 2 entries. Are you sure you want to delete 2 entries?");
    // Action 1 is Cancel and action 0 is Delete. Cancelling still has to end the editing of the
    // row, which the last change shows.
    alert()->tapAction(1);
    EXPECT_EQ(all().size(), 3u);
    EXPECT_EQ(changes.kinds().back(), ScreenChange::Kind::endEditing);

    table().commitDelete({0, 1});
    alert()->tapAction(0);
    EXPECT_EQ(all().size(), 1u) << "the category's entries went with it";
    // The list reports the one row that went, at its index before the deletion.
    EXPECT_EQ(changes.changes.back(), ScreenChange::rowsDeleted({{0, 1}}));
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Café", "Transport")));

    // A count that cannot be read deletes nothing, rather than deleting without the question.
    services->failCounts = true;
    // Row 1 is Transport now that Food is gone. It holds the one entry left, which must survive.
    table().commitDelete({0, 1});
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(all().size(), 1u);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Café", "Transport")));
}

// An empty category or subcategory is asked about by its name, without a count of no entries.
TEST_F(EditCategoriesTest, AnEmptyCategoryOrSubcategoryIsAskedAboutByItsName) {
    // The deletions below go by index, so a different order must stop the test here, before it
    // deletes another category.
    ASSERT_THAT(titles(), ElementsAre(ElementsAre("Café", "Food", "Transport")));
    table().commitDelete({0, 0});
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), "Delete the category “Café”?");
    ASSERT_EQ(alert()->actions().size(), 2u);
    EXPECT_EQ(alert()->actions()[0].title, "Delete");
    alert()->tapAction(1);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Café", "Food", "Transport"))) << "Cancel keeps it";
    // The question comes again after Cancel, since the first answer left nothing behind. This time
    // action 0 confirms it.
    table().commitDelete({0, 0});
    alert()->tapAction(0);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Food", "Transport")));
    EXPECT_EQ(all().size(), 3u);

    // Leads from the category's own screen to its list of subcategories. The second row bears
    // their number as its title, here one for Bakery.
    tap("Food");
    tap("1 subcategory");
    // A subcategory made just now has no entries, so its deletion takes the question by name and
    // not the one with a count.
    table().tapRightBarButton();
    enterName("Sweets");
    ASSERT_THAT(titles(), ElementsAre(ElementsAre("Bakery", "Sweets")));
    table().commitDelete({0, 1});
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), "Delete the subcategory “Sweets”?");
    alert()->tapAction(0);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Bakery")));
    EXPECT_EQ(all().size(), 3u) << "no entry went";
}

// Walks down from the categories to a subcategory's name and back up, checking on the way back
// that each screen shows the changes made below it.
TEST_F(EditCategoriesTest, AddAndRenameAndTheSubcategoriesOfACategory) {
    table().tapRightBarButton();
    enterName(" Gifts ");
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Café", "Food", "Gifts", "Transport")));
    table().tapRightBarButton();
    enterName("Food");
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Café", "Food", "Gifts", "Transport")))
        << "a taken name changes nothing";

    tap("Food");
    EXPECT_EQ(top()->title(), "Food");
    // Two sections with one row each: the name, which opens the name screen, and the number of
    // subcategories, which opens their list.
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Food"), ElementsAre("1 subcategory")));
    EXPECT_EQ(table().tableDataSource()->titleForHeader(0), "Name");
    EXPECT_EQ(table().tableDataSource()->titleForHeader(1), "Subcategories");

    // The same text as in the tap before, but now it is the name row of Food's own screen.
    tap("Food");
    EXPECT_EQ(topAs<NameViewController>().text(), "Food");
    // A rename has to reach both the screen's title and the name row.
    enterName("Meals");
    EXPECT_EQ(top()->title(), "Meals");
    EXPECT_THAT(titles().at(0), ElementsAre("Meals"));
    tap("Meals");
    // Transport belongs to another category, so the store refuses it and the title keeps the last
    // good name.
    enterName("Transport");
    EXPECT_EQ(top()->title(), "Meals") << "refused: unchanged";

    tap("1 subcategory");
    EXPECT_EQ(top()->title(), "Subcategories");
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Bakery")));
    table().tapRightBarButton();
    enterName("Sweets");
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Bakery", "Sweets")));

    // Bakery holds one of Food's two entries, so the question is in the singular, and two of the
    // three entries remain afterwards.
    table().commitDelete({0, 0});
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(),
              "This subcategory contains 1 entry. Are you sure you want to delete 1 entry?");
    alert()->tapAction(0);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Sweets")));
    EXPECT_EQ(all().size(), 2u) << "only the subcategory's entry went";

    tap("Sweets");
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Sweets"))) << "a subcategory has its name only";
    // On the subcategory's own screen this opens the name screen, as the name row does for a
    // category.
    tap("Sweets");
    enterName("Cakes");
    EXPECT_EQ(top()->title(), "Cakes");
    // The list below was filled before the rename and must show the new name once it is back on
    // top.
    stack->popViewController(false);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Cakes")));
    stack->popViewController(false);
    // Still one subcategory: Sweets was added, Bakery deleted, and a rename does not change the
    // number.
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Meals"), ElementsAre("1 subcategory")));
}

TEST_F(EditCategoriesTest, EndsWhenTheCategoryListLeaves) {
    tap("Food");
    tap("1 subcategory");
    // The two pops lead from the subcategories over Food's screen back to the category list, which
    // is still on the stack, so nothing is reported yet.
    stack->popViewController(false);
    stack->popViewController(false);
    mainQueue->drain();
    EXPECT_TRUE(parent.events.empty());
    // The third pop takes the category list itself off, and that ends the flow.
    stack->popViewController(false);
    mainQueue->drain();
    EXPECT_THAT(parent.events, ElementsAre("finished"));
}

// The note and date screens on their own.
class InputScreensTest : public EntryTest, public NoteScreen::Delegate, public DatePickerScreen::Delegate {
protected:
    // The fixture is the delegate of both screens and records what they hand over. A list rather
    // than one value lets the tests see how often they reported.
    void noteEntered(const std::optional<std::string>& note) override { notes.push_back(note); }
    void didPickDate(TimeStamp date, DateType type) override { dates.emplace_back(date, type); }

    std::vector<std::optional<std::string>> notes;
    std::vector<std::pair<TimeStamp, DateType>> dates;
};

// The third case loses its outer line breaks but keeps the blank line between its two lines. The
// last one shows that the no-break space and the Unicode line and paragraph separators are trimmed
// as well, not just ASCII white space.
TEST_F(InputScreensTest, NoteTextIsTrimmedAtItsEndsOnlyAndItsSizeFollowsTheSetting) {
    const struct Case {
        std::string typed;
        std::string expected;
    } cases[] = {
        {"lunch", "lunch"},
        {"  \n\t ", ""},
        {"\n first line\n\nsecond line \n", "first line\n\nsecond line"},
        {"\u00A0\u2028no-break\u2029", "no-break"},
    };
    for (const auto& c : cases) {
        auto screen = std::make_shared<NoteViewController>(NoteScreen::Input{"old"});
        EXPECT_EQ(screen->text(), "old");
        screen->delegate = this;
        screen->setText(c.typed);
        screen->done();
    }
    // Each screen must report once, also for a blank note. The loop below uses the same index for
    // notes and cases, so a different number has to stop the test first.
    ASSERT_EQ(notes.size(), 4u);
    for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(notes[i], cases[i].expected) << cases[i].typed;

    // Settings 0, 1 and 2 give 12, 16 and 20 points. An unknown setting such as 7 falls back to
    // 16, the size of setting 1.
    for (const auto& [setting, points] :
         std::vector<std::pair<int, double>>{{0, 12}, {1, 16}, {2, 20}, {7, 16}}) {
        services->fontSize = setting;
        auto screen = std::make_shared<NoteViewController>(NoteScreen::Input{});
        screen->dataSource = services.get();
        // The screen is shown only after it has its data source, so the size can come from the
        // setting.
        stack->setViewControllers({screen}, false);
        EXPECT_EQ(screen->fontSize(), points) << setting;
    }
    auto without = std::make_shared<NoteViewController>(NoteScreen::Input{});
    stack->setViewControllers({without}, false);
    EXPECT_EQ(without->fontSize(), std::nullopt) << "the default size without a data source";
}

TEST_F(InputScreensTest, DateScreenKeepsTheTimeOfDayAndOffersTodayAndYesterdayForEntriesOnly) {
    // Differs from the standard picker that the period screens below get, so a mix-up of the two
    // settings would show.
    services->recordInput = DateInputType::calendar;
    auto screen = std::make_shared<DatePickerViewController>(DateType::recordDate, at(2024, 3, 1, 18, 45),
                                                             services.get(), dateService);
    auto& entryDate = *screen;
    entryDate.delegate = this;
    EXPECT_EQ(entryDate.title(), "Date");
    EXPECT_EQ(entryDate.input().inputType, DateInputType::calendar);
    EXPECT_TRUE(entryDate.showsShortcuts());
    EXPECT_EQ(entryDate.pickedDay(), (Day::Data{2024, 3, 1}));
    EXPECT_EQ(entryDate.selectedShortcut(), DatePickerViewController::Shortcut::none);
    // February 2024 has 29 days, so the 30th is ignored and does not roll over into March.
    entryDate.pickDay(2024, 2, 30);
    EXPECT_EQ(entryDate.pickedDay(), (Day::Data{2024, 3, 1})) << "no such day";
    // The leap day is valid. Only the day changes: 1 March 18:45 becomes 29 February 18:45.
    entryDate.pickDay(2024, 2, 29);
    entryDate.done();
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0], std::make_pair(at(2024, 2, 29, 18, 45), DateType::recordDate));

    // The shortcuts follow the picked day and set it.
    using Shortcut = DatePickerViewController::Shortcut;
    // The fixture's clock stands on 10 May 2024, so the 9th matches yesterday and the 8th matches
    // no shortcut.
    entryDate.pickDay(2024, 5, 9);
    EXPECT_EQ(entryDate.selectedShortcut(), Shortcut::yesterday);
    entryDate.pickDay(2024, 5, 8);
    EXPECT_EQ(entryDate.selectedShortcut(), Shortcut::none);
    entryDate.selectShortcut(Shortcut::today);
    EXPECT_EQ(entryDate.pickedDay(), (Day::Data{2024, 5, 10}));
    EXPECT_EQ(entryDate.selectedShortcut(), Shortcut::today);
    entryDate.done();
    EXPECT_EQ(dates.back().first, at(2024, 5, 10, 18, 45)) << "today at the entry's own time";

    // Near midnight the local day counts, not the day in GMT.
    clock->setTimeZone(*TimeZone::named("Asia/Tokyo"));
    clock->setNow(at(2024, 5, 10, 20, 30));  // 05:30 on the 11th in Tokyo
    // Created after the clock and the zone are changed. Without a date the screen starts on the
    // current local day, the 11th, although it is still the 10th in GMT.
    DatePickerViewController late(DateType::recordDate, std::nullopt, services.get(), dateService);
    EXPECT_EQ(late.pickedDay(), (Day::Data{2024, 5, 11})) << "no date: today";
    EXPECT_EQ(late.selectedShortcut(), Shortcut::today);
    // Counted back from the local day as well: the 10th, where a count from the day in GMT would
    // give the 9th.
    late.selectShortcut(Shortcut::yesterday);
    EXPECT_EQ(late.pickedDay(), (Day::Data{2024, 5, 10}));

    const std::pair<DateType, const char*> periods[] = {{DateType::customPeriodStart, "Period start"},
                                                        {DateType::customPeriodEnd, "Period end"}};
    for (const auto& [type, title] : periods) {
        DatePickerViewController bound(type, at(2024, 1, 1, 0, 0), services.get(), dateService);
        EXPECT_EQ(bound.title(), title);
        EXPECT_EQ(bound.input().inputType, DateInputType::standardPicker) << "the period setting";
        EXPECT_FALSE(bound.showsShortcuts());
        // The 10th is yesterday for the clock in Tokyo, so an entry's screen would mark that
        // shortcut. A period bound marks none.
        bound.pickDay(2024, 5, 10);
        EXPECT_EQ(bound.selectedShortcut(), Shortcut::none);
        bound.selectShortcut(Shortcut::yesterday);
        EXPECT_EQ(bound.pickedDay(), (Day::Data{2024, 5, 10})) << "no shortcuts here";
    }
}

}  // namespace
}  // namespace purso::testing
