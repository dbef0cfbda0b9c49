// The batch changes screen on a shown stack over a small journal double: its rows in each state,
// what each row asks of its flow, the matched entries before and after a change, and a category
// that left the journal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "batch/BatchChangesViewController.h"
#include "batch/BatchJournalDouble.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "model/DateFunctions.h"
#include "model/PeriodStringFormatter.h"
#include "support/ManualMainQueue.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using Kind = BatchChangesItem::Kind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the rows asked of the flow, in order.
struct RecordingFlow final : BatchChangesScreen::Delegate {
    void showRecords(const BatchFetchPredicate& p) override {
        asked.push_back("records");
        // Keeps the latest description, so a test can check what the list of entries would be
        // asked for.
        shown = p;
    }
    void chooseCategory(const std::optional<Category>& current, bool forChange) override {
        // The prefix tells the filter's rows from the change's, and "-" stands for no current
        // choice: "category:Food", "newCategory:-".
        asked.push_back(std::string(forChange ? "newCategory:" : "category:") + (current ? current->data.name : "-"));
    }
    void chooseSubcategory(const Category& c, const std::optional<Subcategory>& current, bool forChange) override {
        // The owning category comes before the slash, as in "newSubcategory:Transport/-".
        asked.push_back(std::string(forChange ? "newSubcategory:" : "subcategory:") + c.data.name + "/" +
                        (current ? current->data.name : "-"));
    }
    void enterNote(const std::optional<std::string>& current) override { asked.push_back("note:" + current.value_or("-")); }
    void choosePeriod() override { asked.push_back("period"); }
    void batchChangesScreenDidLeave() override { asked.push_back("left"); }

    std::vector<std::string> asked;
    std::optional<BatchFetchPredicate> shown;
};

// Puts the real screen on a visible stack, with the journal double answering it and the recording
// flow standing in for the coordinator. Tests set choices through the screen's setters, let it
// appear again, then compare its rows, its state and what it asked.
class BatchScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        // Connected before the push, so the first appearance already finds its journal and flow.
        screen->dataSource = &journal;
        screen->actionDelegate = &journal;
        screen->delegate = &flow;
        stack->pushViewController(screen, false);
        window.setRootViewController(stack);
        window.makeKeyAndVisible();
        mainQueue->drain();
    }

    // The rows as kinds, section by section; the count row as its number.
    std::vector<std::vector<std::string>> rows() const {
        std::vector<std::vector<std::string>> out;
        // Reads the screen's row model rather than the cells, so the expected rows do not depend
        // on localized titles.
        for (const auto& section : screen->rows().sections) {
            auto& names = out.emplace_back();
            for (const auto& item : section.items) names.push_back(name(item));
        }
        return out;
    }

    static std::string name(const BatchChangesItem& item) {
        switch (item.kind) {
            case Kind::recordsCount: return "count " + std::to_string(item.count);
            case Kind::category: return "category";
            case Kind::subcategory: return "subcategory";
            case Kind::noteContains: return "note";
            case Kind::period: return "period";
            case Kind::newCategory: return "newCategory";
            case Kind::newSubcategory: return "newSubcategory";
            case Kind::apply: return "apply";
        }
        return {};
    }

    // Taps the row of a kind.
    void tap(Kind kind) {
        // Calls the row's handler directly, so it works even while something is presented over the
        // screen. It returns right after the tap, since the tap may change the rows being walked.
        const auto& sections = screen->rows().sections;
        for (std::size_t s = 0; s < sections.size(); ++s)
            for (std::size_t r = 0; r < sections[s].items.size(); ++r)
                if (sections[s].items[r].kind == kind)
                    return screen->didSelectRow({static_cast<int>(s), static_cast<int>(r)});
        // Ends only this helper; the calling test goes on with the failure recorded.
        FAIL() << "no row " << name({kind, 0});
    }

    // Reads the cell as the table would show it. An empty answer means either that the row has no
    // value or that there is no such row, so a test expecting none should know the row is there.
    std::optional<std::string> value(Kind kind) const {
        const auto& sections = screen->rows().sections;
        for (std::size_t s = 0; s < sections.size(); ++s)
            for (std::size_t r = 0; r < sections[s].items.size(); ++r)
                if (sections[s].items[r].kind == kind)
                    return screen->tableDataSource()->cell({static_cast<int>(s), static_cast<int>(r)}).valueText;
        return std::nullopt;
    }

    // The screen appears again, as when a child screen over it goes.
    void reappear() {
        // Covering the screen is not leaving it: the tests that reappear and then compare the
        // flow's requests expect no "left" among them. The drain runs whatever the appearance
        // queued.
        auto cover = std::make_shared<TableViewController>();
        stack->pushViewController(cover, false);
        stack->popViewController(false);
        mainQueue->drain();
    }

    const std::vector<std::string> predicateRows{"category", "subcategory", "note", "period"};
    std::shared_ptr<ManualMainQueue> mainQueue = std::make_shared<ManualMainQueue>();
    // The journal and the flow are declared before the screen, which is given their plain
    // addresses, so they are destroyed after it.
    BatchJournalDouble journal;
    RecordingFlow flow;
    std::shared_ptr<BatchChangesViewController> screen = std::make_shared<BatchChangesViewController>(
        std::make_shared<IcuPeriodStringFormatter>(), mainQueue);
    std::shared_ptr<NavigationController> stack = std::make_shared<NavigationController>();
    Window window;
};

TEST_F(BatchScreenTest, WithoutACategoryOnlyTheDescriptionRowsShowAndNothingIsAsked) {
    EXPECT_THAT(rows(), ElementsAre(predicateRows));
    // Without a category there is no question to put, so the first appearance leaves the log
    // empty.
    EXPECT_THAT(journal.questions, IsEmpty());
    tap(Kind::subcategory);  // no category yet: nothing to choose from
    EXPECT_THAT(flow.asked, IsEmpty());
    const auto& cell = screen->tableDataSource()->cell({0, 0});
    EXPECT_EQ(cell.title, localizedText("BatchChanges", "category"));
    EXPECT_EQ(cell.valueText, std::nullopt);
}

TEST_F(BatchScreenTest, EachPartOfTheDescriptionNarrowsTheCountAtTheNextAppearance) {
    struct Step {
        std::function<void(BatchChangesViewController&)> change;
        std::size_t count;
    };
    // Midnight on 1 January to the last second of 31 January: noon less 12 hours, and noon plus 12
    // hours less one second.
    const Interval january{at(2024, 1, 1) - 12 * 3600, at(2024, 1, 31) + 12 * 3600 - 1};
    // Each step builds on the ones before. Food has 3 entries, and Lunch leaves 2. January then
    // leaves the one of 5 January, and lifting the subcategory brings back 20 January for 2.
    // Asking for entries without a subcategory keeps only 20 January, in all periods too, and
    // clearing that choice gives 3 again.
    const std::vector<Step> steps = {
        {[&](auto& s) { s.setCategory(journal.food, false); }, 3},
        {[&](auto& s) { s.setNote("anna"); }, 1},  // the double matches case as given; the store ignores it
        {[&](auto& s) { s.setNote(std::nullopt); }, 3},
        {[&](auto& s) { s.setSubcategory(journal.lunch, false); }, 2},
        {[&](auto& s) { s.setPeriod(PeriodType::custom(january)); }, 1},
        {[&](auto& s) { s.setSubcategory(std::nullopt, false); }, 2},
        {[&](auto& s) { s.setWithoutSubcategory(); }, 1},
        {[&](auto& s) { s.setPeriod(PeriodType::allRecords()); }, 1},
        {[&](auto& s) { s.setSubcategory(std::nullopt, false); }, 3},
    };
    for (const auto& step : steps) {
        step.change(*screen);
        reappear();
        // Compares all sections, so it also proves that no apply row shows while no new category
        // is chosen.
        EXPECT_THAT(rows(), ElementsAre(predicateRows, ElementsAre("count " + std::to_string(step.count)),
                                        ElementsAre("newCategory", "newSubcategory")));
    }
    // The last question must carry no trace of the earlier steps: no interval and any subcategory.
    EXPECT_EQ(journal.questions.back().interval, std::nullopt);
    EXPECT_EQ(journal.questions.back().subcategory, SubcategoryChoice::any());
    EXPECT_EQ(value(Kind::category), "Food");
}

TEST_F(BatchScreenTest, AnotherCategoryClearsItsSubcategoryAndTheSameOneKeepsIt) {
    for (const bool forChange : {false, true}) {
        SCOPED_TRACE(forChange);
        const auto subcategoryRow = forChange ? Kind::newSubcategory : Kind::subcategory;
        // The second pass needs Food's matched entries on screen, because the rows for the new
        // category and subcategory show only with them.
        screen->setCategory(journal.food, false);
        reappear();
        screen->setCategory(journal.food, forChange);
        screen->setSubcategory(journal.lunch, forChange);
        // Choosing the very same category again must not lose the subcategory picked under it.
        screen->setCategory(journal.food, forChange);
        // Read without a new appearance: the rows follow a setter at once.
        EXPECT_EQ(value(subcategoryRow), "Lunch");
        // The same identifier under a new name is another choice.
        screen->setCategory({journal.food.id, {"Meals"}}, forChange);
        EXPECT_EQ(value(subcategoryRow), std::nullopt);
        screen->setSubcategory(journal.lunch, forChange);
        screen->setCategory(journal.transport, forChange);
        EXPECT_EQ(value(subcategoryRow), std::nullopt);
        // Puts the filter back to Food without a subcategory, since the first pass has moved it to
        // Transport.
        screen->setCategory(journal.food, false);
        screen->setSubcategory(std::nullopt, false);
    }
    // Only the entries without a subcategory: the row says so, and the choice goes with its
    // category like a subcategory does.
    screen->setCategory(journal.food, false);
    // Not a stored subcategory but a flag in the description. The lines below check that the same
    // category keeps it and another drops it.
    screen->setWithoutSubcategory();
    EXPECT_EQ(value(Kind::subcategory), "Without a subcategory");
    screen->setCategory(journal.food, false);
    EXPECT_EQ(value(Kind::subcategory), "Without a subcategory");
    screen->setCategory(journal.transport, false);
    EXPECT_EQ(value(Kind::subcategory), std::nullopt);
    EXPECT_FALSE(screen->state().predicate.withoutSubcategory);
    screen->setWithoutSubcategory();
    // A picked subcategory replaces the flag, so the two cannot hold together. Bus fits here
    // because the filter is on Transport by now.
    screen->setSubcategory(journal.bus, false);
    EXPECT_EQ(value(Kind::subcategory), "Bus");
    EXPECT_FALSE(screen->state().predicate.withoutSubcategory);
}

TEST_F(BatchScreenTest, RowsAskTheFlowWithTheirCurrentChoice) {
    screen->setCategory(journal.food, false);
    screen->setSubcategory(journal.lunch, false);
    // Still matches one lunch, "with Anna", so the count row and the new category's rows are there
    // to tap.
    screen->setNote("with");
    reappear();
    tap(Kind::category);
    tap(Kind::subcategory);
    tap(Kind::noteContains);
    tap(Kind::period);
    tap(Kind::newSubcategory);  // no new category yet: nothing
    tap(Kind::newCategory);
    // With a new category set, the same tap that did nothing before now asks, naming Transport as
    // the owner.
    screen->setCategory(journal.transport, true);
    tap(Kind::newSubcategory);
    tap(Kind::recordsCount);
    // The exact list shows that the early tap on the new subcategory left nothing behind.
    EXPECT_THAT(flow.asked, ElementsAre("category:Food", "subcategory:Food/Lunch", "note:with", "period",
                                        "newCategory:-", "newSubcategory:Transport/-", "records"));
    ASSERT_TRUE(flow.shown);
    EXPECT_EQ(flow.shown->categoryId, journal.food.id);
    EXPECT_EQ(flow.shown->subcategory, SubcategoryChoice::one(journal.lunch.id));
    EXPECT_EQ(flow.shown->noteContains, "with");
}

TEST_F(BatchScreenTest, ApplyMovesTheMatchedEntriesAndStartsTheScreenOver) {
    screen->setCategory(journal.food, false);
    screen->setSubcategory(journal.lunch, false);
    reappear();
    // The description, the count and the new category's rows make three sections; apply becomes
    // the fourth, hence section 3 below.
    EXPECT_EQ(rows().size(), 3u);  // no apply row before a new category
    screen->setCategory(journal.transport, true);
    EXPECT_THAT(rows().back(), ElementsAre("apply"));
    EXPECT_EQ(screen->tableDataSource()->cell({3, 0}).title, localizedText("BatchChanges", "apply"));

    tap(Kind::apply);
    // No drain is needed: a change of two entries is made within the tap itself, unlike the large
    // one tested further down.
    EXPECT_EQ(journal.changes, 1);
    EXPECT_THAT(rows(), ElementsAre(predicateRows));
    // Both halves of the state go back to their defaults, so a second change has to be described
    // from the start.
    EXPECT_EQ(screen->state().predicate, BatchChangesState::Predicate{});
    EXPECT_EQ(screen->state().change, BatchChangesState::Change{});
    // Without a new subcategory, the moved entries lost theirs.
    const auto moved = std::count_if(journal.records.begin(), journal.records.end(), [&](const Record& r) {
        return r.data.category->id == journal.transport.id && !r.data.subcategory;
    });
    // The two lunches moved now, and Transport's own entry, which had no subcategory from the
    // beginning.
    EXPECT_EQ(moved, 3);

    // The same description again now takes what is left.
    screen->setCategory(journal.food, false);
    screen->setSubcategory(journal.lunch, false);
    reappear();
    // Food has no lunches left, and with nothing matched the count and the new category's rows are
    // absent instead of showing zero.
    EXPECT_THAT(rows(), ElementsAre(predicateRows));
    screen->setSubcategory(std::nullopt, false);
    reappear();
    // What remains in Food is the entry of 20 January, which had no subcategory and so was not
    // matched by Lunch.
    EXPECT_THAT(rows()[1], ElementsAre("count 1"));
}

// A category that left the journal (deleted in the category editing meanwhile): the description
// built on it takes nothing, and a change to it is not made, says so and leaves the screen as it
// was.
TEST_F(BatchScreenTest, ACategoryThatLeftTheJournalTakesNothingAndMovesNothing) {
    screen->setCategory(journal.food, false);
    reappear();
    // Chosen while Transport still exists; it goes only afterwards, so the screen holds a choice
    // the journal no longer knows.
    screen->setCategory(journal.transport, true);
    journal.categoryList = {journal.food};  // Transport is gone
    tap(Kind::apply);
    // The double counts the refused attempt, so this shows that the journal was asked; the
    // unchanged entries below show that it refused.
    EXPECT_EQ(journal.changes, 1);
    EXPECT_EQ(screen->state().records.size(), 3u);
    EXPECT_THAT(rows().back(), ElementsAre("apply"));
    EXPECT_EQ(journal.records[0].data.category->id, journal.food.id);
    auto* alert = dynamic_cast<AlertController*>(stack->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), localizedText("BatchChanges", "applyFailedTitle"));
    // Taken away first, so that the next appearance happens on an uncovered stack.
    alert->dismiss(false);

    // Food's entries are still in the journal, but a question about a category it does not list
    // comes back empty.
    journal.categoryList = {journal.transport};  // Food is gone
    reappear();
    EXPECT_THAT(rows(), ElementsAre(predicateRows));
    EXPECT_THAT(screen->state().records, IsEmpty());
}

TEST_F(BatchScreenTest, AFailedQuestionShowsNoMatchedEntries) {
    screen->setCategory(journal.food, false);
    reappear();
    // Matched entries are on screen first, so the last check proves that a failure removes them
    // rather than leaving the old ones.
    ASSERT_EQ(rows().size(), 3u);
    journal.failing = true;
    reappear();
    EXPECT_THAT(rows(), ElementsAre(predicateRows));
}

TEST_F(BatchScreenTest, AChangeOfManyEntriesRunsBehindTheOverlayAfterItShows) {
    // Added to Food's three, so the change covers kOverlayEntries + 3 entries, above the limit for
    // the overlay.
    for (int i = 0; i < static_cast<int>(BatchChangesViewController::kOverlayEntries); ++i)
        journal.add(journal.food, std::nullopt, std::nullopt, at(2024, 3, 1));
    screen->setCategory(journal.food, false);
    reappear();
    screen->setCategory(journal.transport, true);
    tap(Kind::apply);
    auto* overlay = dynamic_cast<CircularProgressViewController*>(stack->presentedViewController());
    ASSERT_NE(overlay, nullptr);
    // The overlay is up but the change is still waiting in the main queue, so it can be seen
    // before the work begins.
    EXPECT_EQ(journal.changes, 0);
    tap(Kind::category);  // covered: taken by nobody
    EXPECT_THAT(flow.asked, IsEmpty());
    // Runs the queued change, after which the overlay turns to its success mark.
    mainQueue->drain();
    EXPECT_EQ(journal.changes, 1);
    EXPECT_EQ(overlay->state(), CircularProgressViewController::State::success);
    // The mark stays for its set time; only when the manual clock passes it is the alert
    // presented. The overlay pointer is not used after this.
    mainQueue->advance(CircularProgressViewController::kMarkDuration);
    auto* moved = dynamic_cast<AlertController*>(stack->presentedViewController());
    ASSERT_NE(moved, nullptr) << "the overlay gives way to how many entries moved";
    // The count takes in Food's three seeded entries, and the name is that of the category they
    // moved to.
    EXPECT_EQ(moved->message(),
              localizedFormat("BatchChanges", "movedMessage",
                              {static_cast<std::int64_t>(BatchChangesViewController::kOverlayEntries + 3), "Transport"}));
    EXPECT_THAT(rows(), ElementsAre(predicateRows));
}

TEST_F(BatchScreenTest, PeriodAndNoteRowsShowTheirValues) {
    screen->setPeriod(PeriodType::period(Period::thisMonth));
    // The expected text comes from a formatter of the same class as the screen's, so the test does
    // not fix the wording.
    EXPECT_EQ(value(Kind::period), IcuPeriodStringFormatter().periodTypeName(PeriodType::period(Period::thisMonth)));
    screen->setNote("");
    // An empty note counts as no condition, so the row shows no value rather than an empty one.
    EXPECT_EQ(value(Kind::noteContains), std::nullopt);
    screen->setNote("tea");
    EXPECT_EQ(value(Kind::noteContains), "tea");
}

}  // namespace
}  // namespace purso::testing
