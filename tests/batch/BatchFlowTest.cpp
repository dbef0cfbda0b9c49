// The batch changes flow on a shown stack over the in-memory journal: what each row of the batch
// screen opens, how every answer comes back to the batch screen, the list of the entries taken and
// an entry edited from it, and the end of the flow.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/BatchChangesFlowCoordinator.h"
#include "batch/BatchChangesViewController.h"
#include "batch/BatchJournalDouble.h"
#include "batch/BatchRecordListViewController.h"
#include "common/DatePickerViewController.h"
#include "common/GenericCategoryPickingViewController.h"
#include "common/NoteViewController.h"
#include "common/filters/CustomPeriodViewController.h"
#include "common/filters/PeriodPredicateViewController.h"
#include "entry/ActualFormatAmountStringFormatterFactory.h"
#include "entry/screens/RecordViewController.h"
#include "kit/NavigationController.h"
#include "kit/TableViewController.h"
#include "kit/Window.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "model/DateService.h"
#include "model/PeriodStringFormatter.h"
#include "support/FakeClock.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualMainQueue.h"
#include "support/TableRows.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;

std::string periodName(const PeriodType& type) { return IcuPeriodStringFormatter().periodTypeName(type); }

// The parent holds the flow, as the More tab's flow does, and lets it go when it ends (unless
// told to keep it).
struct Parent final : BatchChangesFlow::Delegate {
    void batchChangesFlowDidFinish(Coordinator& ended) override {
        ++finished;
        EXPECT_EQ(&ended, flow.get());
        if (!keepsFlow) flow.reset();
    }
    std::shared_ptr<BatchChangesFlowCoordinator> flow;
    bool keepsFlow = false;
    int finished = 0;
};

class BatchFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        clock->setNow(*makeTimeStamp(2024, 2, 10, 9));
        stack->pushViewController(menu, false);
        window.setRootViewController(stack);
        window.makeKeyAndVisible();
        parent.flow = std::make_shared<BatchChangesFlowCoordinator>(
            stack, journal, journal, PresentationServices{mainQueue, amountFormatter, periodFormatter, dateService, nullptr});
        parent.flow->flowDelegate = &parent;
        flow = parent.flow;
        parent.flow->start();
        settle();
        screen = parent.flow->screen();
    }

    void settle() { mainQueue->drain(); }
    ViewController* top() const { return stack->topViewController(); }
    template <class Screen>
    Screen& topAs() const {
        auto* shown = dynamic_cast<Screen*>(top());
        if (!shown) throw std::runtime_error("unexpected screen on top: " + top()->title());
        return *shown;
    }
    TableViewController& table() const { return topAs<TableViewController>(); }

    // The row titles of the table on top, section by section.
    std::vector<std::vector<std::string>> titles() const { return rowTitlesBySection(table()); }
    // Taps the row titled `title` on the table on top.
    void tap(const std::string& title) {
        const auto* source = table().tableDataSource();
        for (int s = 0; source && s < source->numberOfSections(); ++s)
            for (int r = 0; r < source->numberOfRows(s); ++r)
                if (source->cell({s, r}).title == title) {
                    table().didSelectRow({s, r});
                    return settle();
                }
        throw std::runtime_error("no row " + title);
    }
    static std::string text(const char* key) { return localizedText("BatchChanges", key); }
    // The title of the checked row of the table on top; empty when none is.
    std::string checkedRow() const {
        const auto* source = table().tableDataSource();
        for (int s = 0; source && s < source->numberOfSections(); ++s)
            for (int r = 0; r < source->numberOfRows(s); ++r)
                if (source->cell({s, r}).accessory == CellAccessory::checkmark) return source->cell({s, r}).title;
        return {};
    }
    static std::string entries(std::int64_t n) { return localizedFormat("Plurals", "records", {n}); }
    void back() {
        stack->popViewController(false);
        settle();
    }
    std::size_t children() const { return flow.expired() ? 0 : flow.lock()->childCoordinators().size(); }

    std::shared_ptr<ManualMainQueue> mainQueue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<const DateService> dateService = std::make_shared<ClockDateService>(*clock);
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter =
        ActualFormatAmountStringFormatterFactory(std::make_shared<InMemoryUserDefaults>()).make();
    std::shared_ptr<const PeriodStringFormatter> periodFormatter =
        std::make_shared<IcuPeriodStringFormatter>();
    BatchJournalDouble journal;
    Parent parent;
    std::weak_ptr<BatchChangesFlowCoordinator> flow;
    std::shared_ptr<BatchChangesViewController> screen;
    std::shared_ptr<TableViewController> menu = std::make_shared<TableViewController>();
    std::shared_ptr<NavigationController> stack = std::make_shared<NavigationController>();
    Window window;
};

TEST_F(BatchFlowTest, ThePickersAnswerTheFilterAndTheChangeAndCloseOverTheBatchScreen) {
    ASSERT_EQ(top(), screen.get());
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(stack->viewControllers().size(), 2u);

    struct Case {
        const char* categoryRow;
        const char* subcategoryRow;
        const char* pickedCategory;
        const char* pickedSubcategory;
        std::optional<Category> category;
        std::optional<Subcategory> subcategory;
        bool withoutSubcategory = false;
        // The picker's rows below the stored subcategories, the one checked first.
        std::vector<std::string> choiceRows;
    };
    const std::string none = localizedText("Common", "noneSubcategory");
    const std::string any = text("anySubcategory");
    const std::string without = text("withoutSubcategory");
    // The filter's picker offers any subcategory (the clearing choice) and only those without
    // one; the new subcategory's offers none, which the moved entries then have.
    const Case cases[] = {
        {"category", "subcategory", "Food", without.c_str(), journal.food, std::nullopt, true, {"Lunch", any, without}},
        {"category", "subcategory", "Food", any.c_str(), journal.food, std::nullopt, false, {"Lunch", any, without}},
        {"category", "subcategory", "Food", "Lunch", journal.food, journal.lunch, false, {"Lunch", any, without}},
        {"newCategory", "newSubcategory", "Transport", "Bus", journal.transport, journal.bus, false, {"Bus", none}},
        {"newCategory", "newSubcategory", "Transport", none.c_str(), journal.transport, std::nullopt, false, {"Bus", none}},
    };
    std::vector<std::string> checkedBefore;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.categoryRow + std::string(" ") + c.pickedSubcategory);
        const bool forChange = std::string(c.categoryRow) == "newCategory";
        tap(text(c.categoryRow));
        ASSERT_NE(dynamic_cast<CategoryPickingViewController*>(top()), nullptr);
        EXPECT_EQ(children(), 1u);
        tap(c.pickedCategory);
        ASSERT_EQ(top(), screen.get());
        EXPECT_EQ(children(), 0u);

        tap(text(c.subcategoryRow));
        ASSERT_NE(dynamic_cast<SubcategoryPickingViewController*>(top()), nullptr);
        EXPECT_THAT(titles(), ElementsAre(c.choiceRows));
        checkedBefore.push_back(checkedRow());
        tap(c.pickedSubcategory);
        ASSERT_EQ(top(), screen.get());
        EXPECT_EQ(stack->viewControllers().size(), 2u);
        EXPECT_EQ(children(), 0u);
        const auto& state = screen->state();
        EXPECT_EQ(forChange ? state.change.category : state.predicate.category, c.category);
        EXPECT_EQ(forChange ? state.change.subcategory : state.predicate.subcategory, c.subcategory);
        EXPECT_EQ(state.predicate.withoutSubcategory, c.withoutSubcategory);
    }
    // Each picker opened with the choice as it stood checked: any subcategory at first, then the
    // earlier pick.
    EXPECT_THAT(checkedBefore, ElementsAre(any, without, any, "", "Bus"));
    // Food's two lunches, found again as the screen reappeared.
    EXPECT_THAT(titles().at(1), ElementsAre(entries(2)));

    // Back from a picker without a choice: the flow drops it and the choice stays.
    tap(text("category"));
    back();
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(children(), 0u);
    EXPECT_EQ(screen->state().predicate.category, journal.food);
    EXPECT_EQ(parent.finished, 0);
}

TEST_F(BatchFlowTest, TheNoteAndThePeriodComeBackToTheScreenOnTopWhenTheyWereAskedFor) {
    tap(text("category"));
    tap("Food");
    tap(text("noteContains"));
    auto& note = topAs<NoteViewController>();
    EXPECT_EQ(note.title(), text("noteContains"));
    note.setText("  anna \n");
    note.done();
    settle();
    ASSERT_EQ(top(), screen.get());
    EXPECT_EQ(screen->state().predicate.noteContains, "anna");
    EXPECT_THAT(titles().at(1), ElementsAre(entries(1)));  // the double matches case as given

    // A custom period through its two date screens: January takes the entry of 20 January.
    tap(text("period"));
    tap(periodName(PeriodType::custom({0, 0})));
    for (const auto& [row, day] : {std::pair{0, 1}, std::pair{1, 31}}) {
        table().didSelectRow({row, 0});
        auto& date = topAs<DatePickerViewController>();
        date.pickDay(2024, 1, day);
        date.tapRightBarButton();
        settle();
    }
    topAs<CustomPeriodViewController>().tapRightBarButton();
    settle();
    ASSERT_EQ(top(), screen.get());
    EXPECT_EQ(children(), 0u);
    const Interval january{*makeTimeStamp(2024, 1, 1, 0, 0, 0), *makeTimeStamp(2024, 1, 31, 23, 59, 59)};
    EXPECT_EQ(screen->state().predicate.period, PeriodType::custom(january));
    EXPECT_EQ(journal.storedPeriodType(Purpose::batchChanges), PeriodType::custom(january));
    EXPECT_EQ(journal.questions.back().interval, january);
    EXPECT_THAT(titles().at(1), ElementsAre(entries(1)));

    // Begun over the list of the entries, a choice returns to that list and still reaches the
    // batch screen.
    tap(text("noteContains"));
    EXPECT_EQ(topAs<NoteViewController>().text(), "anna");
    topAs<NoteViewController>().setText(" ");
    topAs<NoteViewController>().done();
    settle();
    EXPECT_EQ(screen->state().predicate.noteContains, std::nullopt) << "a blank note is none";
    tap(entries(2));
    auto* list = top();
    ASSERT_NE(dynamic_cast<BatchRecordListViewController*>(list), nullptr);
    parent.flow->choosePeriod();
    tap(periodName(PeriodType::allRecords()));
    EXPECT_EQ(top(), list);
    EXPECT_EQ(children(), 0u);
    EXPECT_EQ(screen->state().predicate.period, PeriodType::allRecords());
    back();
    EXPECT_THAT(titles().at(1), ElementsAre(entries(3)));
}

TEST_F(BatchFlowTest, AnEntryEditedFromTheListLeavesTheListAndTheCountOnReturn) {
    tap(text("category"));
    tap("Food");
    tap(entries(3));
    auto& list = topAs<BatchRecordListViewController>();
    EXPECT_EQ(list.predicate.categoryId, journal.food.id);
    EXPECT_EQ(list.rows().numberOfSections(), 3);  // one day each
    const auto edited = list.rows().record({0, 0});
    ASSERT_TRUE(edited);

    list.didSelectRow({0, 0});
    settle();
    ASSERT_NE(dynamic_cast<RecordViewController*>(top()), nullptr);
    EXPECT_EQ(children(), 1u);
    tap(localizedText("RecordFlow", "category"));
    tap("Transport");
    ASSERT_NE(dynamic_cast<RecordViewController*>(top()), nullptr);
    tap(localizedText("RecordFlow", "save"));
    mainQueue->advance(CircularProgressViewController::kMarkDuration);
    settle();

    ASSERT_EQ(top(), &list) << "saving goes back to the list";
    EXPECT_EQ(children(), 0u);
    EXPECT_EQ(journal.of(journal.transport.id).size(), 2u);
    int left = 0;
    for (int s = 0; s < list.rows().numberOfSections(); ++s) left += list.rows().numberOfRows(s);
    EXPECT_EQ(left, 2) << "the list was read again";
    back();
    ASSERT_EQ(top(), screen.get());
    EXPECT_THAT(titles().at(1), ElementsAre(entries(2)));
    EXPECT_EQ(screen->state().records.size(), 2u);
}

TEST_F(BatchFlowTest, TheFlowEndsOnceWhenTheBatchScreenLeavesTheStack) {
    parent.keepsFlow = true;
    tap(text("noteContains"));
    back();
    tap(text("category"));
    back();
    EXPECT_EQ(parent.finished, 0) << "screens over the batch screen come and go";
    EXPECT_EQ(children(), 0u);

    back();
    EXPECT_EQ(parent.finished, 1);
    stack->pushViewController(screen, false);  // shown and gone again: the flow has ended already
    back();
    EXPECT_EQ(parent.finished, 1);

    parent.flow.reset();
    EXPECT_TRUE(flow.expired()) << "nothing but the parent holds the flow";
    EXPECT_EQ(screen->delegate, nullptr);
}

// The front end may still hold screens of a flow that has gone: using them then does nothing.
TEST_F(BatchFlowTest, ScreensHeldAfterTheFlowIsGoneDoNothing) {
    tap(text("category"));
    tap("Food");
    tap(entries(3));
    auto list = std::dynamic_pointer_cast<BatchRecordListViewController>(stack->viewControllers().back());
    parent.flow->enterNote(std::string("tea"));
    auto note = std::dynamic_pointer_cast<NoteViewController>(stack->viewControllers().back());
    parent.flow->choosePeriod();
    auto periods = std::dynamic_pointer_cast<PeriodPredicateViewController>(stack->viewControllers().back());
    ASSERT_TRUE(list && note && periods);
    const auto shown = stack->viewControllers();

    parent.flow.reset();
    ASSERT_TRUE(flow.expired());

    periods->didSelectRow({0, 0});
    note->done();
    list->didSelectRow({0, 0});
    for (int s = 0; s < screen->tableDataSource()->numberOfSections(); ++s)
        for (int r = 0; r < screen->tableDataSource()->numberOfRows(s); ++r) screen->didSelectRow({s, r});
    settle();
    EXPECT_EQ(stack->viewControllers(), shown);
    EXPECT_EQ(screen->state().predicate.noteContains, std::nullopt);
    EXPECT_EQ(screen->state().predicate.period, std::nullopt);

    stack->popToRootViewController(false);
    settle();
    EXPECT_EQ(parent.finished, 0);
}

}  // namespace
}  // namespace purso::testing
