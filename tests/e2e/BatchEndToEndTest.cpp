// Batch changes with the whole application started on a real store, driven by taps from the More
// tab: the filter and the change chosen through the real pickers, the note and period screens,
// the matched count before and after a change, the journal and the report afterwards, categories
// and subcategories deleted in the category editing while the batch screen holds them, and the
// end of the flow.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <tuple>

#include "app/AppCoordinator.h"
#include "app/AppDelegate.h"
#include "app/MainFlowCoordinator.h"
#include "app/RootTabBarController.h"
#include "batch/BatchChangesViewController.h"
#include "common/DatePickerViewController.h"
#include "common/GenericCategoryPickingViewController.h"
#include "common/NoteViewController.h"
#include "common/filters/CustomPeriodViewController.h"
#include "e2e/AppDriver.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "model/DateFunctions.h"
#include "model/PeriodStringFormatter.h"
#include "model/PlainRecordData.h"
#include "others/OthersFlowCoordinator.h"
#include "others/OthersItem.h"
#include "settings/SettingsKeys.h"
#include "support/AppTestPorts.h"
#include "support/StoreByName.h"
#include "support/TempFolder.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TimeStamp at(int y, int mo, int d, int h = 12, int mi = 0) { return *makeTimeStamp(y, mo, d, h, mi, 0); }

constexpr int kReportTab = 2;
constexpr int kMoreTab = 3;

std::string periodName(const PeriodType& type) { return IcuPeriodStringFormatter().periodTypeName(type); }
std::string batchText(const char* key) { return localizedText("BatchChanges", key); }
std::string entries(std::int64_t n) { return localizedFormat("Plurals", "records", {n}); }

// The journal of the command line's batch tests: Food has two entries at the bakery (one with a
// note), a dinner without subcategory and a lunch; Transport a bus and a taxi ride.
void addCommandLineJournal(SqliteStore& store) {
    for (const char* name : {"Food", "Transport"}) ASSERT_TRUE(store.createCategory(name));
    for (const char* name : {"Bakery", "Lunch"}) ASSERT_TRUE(store.createSubcategory(name, categoryNamed(store, "Food").id));
    for (const char* name : {"Bus", "Taxi"}) ASSERT_TRUE(store.createSubcategory(name, categoryNamed(store, "Transport").id));
    ASSERT_TRUE(addNamed(store, 12.5, "Food", at(2024, 3, 5, 10), "Croissants with Anna", "Bakery"));
    ASSERT_TRUE(addNamed(store, 7.25, "Food", at(2024, 4, 2, 12), std::nullopt, "Bakery"));
    ASSERT_TRUE(addNamed(store, 30, "Food", at(2024, 3, 10, 19), "Dinner with ANNA"));
    ASSERT_TRUE(addNamed(store, 8, "Food", at(2024, 4, 20, 12, 30), "Soup", "Lunch"));
    ASSERT_TRUE(addNamed(store, 2.75, "Transport", at(2024, 4, 2, 8, 15), std::nullopt, "Bus"));
    ASSERT_TRUE(addNamed(store, 20, "Transport", at(2024, 4, 21, 23), std::nullopt, "Taxi"));
}


class BatchEndToEnd : public AppDriver {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        fakes.clock->setNow(at(2024, 3, 20));
        (void)fakes.userDefaults->set(settingsKeys::kKeyShouldShowOnboarding, true);
    }

    // Starts the application on a journal and opens the batch changes from the More tab.
    void launch(const std::function<void(SqliteStore&)>& fill) {
        app = std::make_unique<AppDelegate>(fakes.ports(folder.path()));
        fill(store());
        ASSERT_TRUE(app->didFinishLaunching());
        fakes.settle();
        openBatchChanges();
    }
    void openBatchChanges() {
        select(kMoreTab);
        stack(kMoreTab).popToRootViewController(false);
        fakes.settle();
        tap(localizedText("OthersFlow", "batchChanges"));
        batch = std::dynamic_pointer_cast<BatchChangesViewController>(stack(kMoreTab).viewControllers().back());
        ASSERT_NE(batch, nullptr);
    }

    BaseCoordinator& othersFlow() const {
        return dynamic_cast<BaseCoordinator&>(*app->appCoordinator()->mainFlow()->childCoordinators().at(3));
    }
    template <class Screen>
    Screen& topAs() const {
        auto* shown = dynamic_cast<Screen*>(top());
        if (!shown) throw std::runtime_error("unexpected screen on top: " + top()->title());
        return *shown;
    }
    void back() {
        stack(tabs().selectedIndex()).popViewController(false);
        fakes.settle();
    }

    // The rows of the screen on top, as "title | value" per section.
    std::vector<std::vector<std::string>> rows() const {
        return rowTexts(table());
    }
    std::optional<std::string> matched() const {
        const auto all = rows();
        if (all.size() < 2) return std::nullopt;
        return all[1].at(0);
    }

    // The batch screen's choices, through the real screens.
    void choose(const char* row, const std::string& item) {
        ASSERT_EQ(top(), batch.get());
        tap(batchText(row));
        ASSERT_NE(top(), batch.get()) << row << " opened nothing";
        tap(item);
        ASSERT_EQ(top(), batch.get()) << "the pick goes back to the batch screen";
    }
    void enterNote(const std::string& text) {
        tap(batchText("noteContains"));
        auto& note = topAs<NoteViewController>();
        note.setText(text);
        note.done();
        fakes.settle();
        ASSERT_EQ(top(), batch.get());
    }
    void chooseCustomPeriod(std::tuple<int, int, int> from, std::tuple<int, int, int> to) {
        tap(batchText("period"));
        tap(periodName(PeriodType::custom({0, 0})));
        for (const auto& [row, day] : {std::pair{0, from}, std::pair{1, to}}) {
            table().didSelectRow({row, 0});
            fakes.settle();
            auto& date = topAs<DatePickerViewController>();
            std::apply([&](int y, int m, int d) { date.pickDay(y, m, d); }, day);
            date.tapRightBarButton();
            fakes.settle();
        }
        topAs<CustomPeriodViewController>().tapRightBarButton();
        fakes.settle();
        ASSERT_EQ(top(), batch.get());
    }
    void apply() {
        tap(batchText("apply"));
    }
    // Applies, and the notice says how many entries went where.
    void applyAndSeeMoved(std::int64_t count, const std::string& destination) {
        apply();
        ASSERT_NE(shownAlert(), nullptr);
        EXPECT_EQ(shownAlert()->message(), localizedFormat("BatchChanges", "movedMessage", {count, destination}));
        tapButton(localizedText("Common", "ok"));
    }

    // The category editing of the More tab, opened over the batch screen, which it leaves on
    // the stack; deletes a category or one of its subcategories with the confirmation's Delete.
    void deleteInCategoryEditing(const std::string& categoryName, std::optional<std::string> subcategoryName) {
        dynamic_cast<OthersFlowCoordinator&>(othersFlow()).othersItemChosen(OthersItem::categories);
        fakes.settle();
        if (subcategoryName) {
            tap(categoryName);
            tap(localizedFormat("Plurals", "subcategories", {std::int64_t{1}}));
        }
        const auto row = rowTitled(subcategoryName.value_or(categoryName));
        ASSERT_TRUE(row);
        table().commitDelete(*row);
        fakes.settle();
        tapButton(localizedText("Common", "delete"));
        stack(kMoreTab).popToViewController(*batch, false);
        fakes.settle();
        ASSERT_EQ(top(), batch.get());
    }

    std::shared_ptr<BatchChangesViewController> batch;
};

TEST_F(BatchEndToEnd, EntriesMoveWithOrWithoutANewSubcategoryAndTheReportFollows) {
    launch(addSampleJournal);
    EXPECT_EQ(othersFlow().childCoordinators().size(), 1u);
    const std::vector<std::string> emptyFilter{"Category | ", "Subcategory | ", "Note contains | ",
                                               "Period | "};
    EXPECT_THAT(rows(), ElementsAre(emptyFilter)) << "nothing matched before a category";
    const auto before = journal();

    // Food's coffee goes to Transport and loses its subcategory.
    choose("category", "Food");
    EXPECT_EQ(matched(), entries(2) + " | ");
    // The filter's subcategory: only the entries without one, then any again.
    choose("subcategory", batchText("withoutSubcategory"));
    EXPECT_EQ(rows().at(0).at(1), "Subcategory | " + batchText("withoutSubcategory"));
    EXPECT_EQ(matched(), entries(1) + " | ");
    choose("subcategory", batchText("anySubcategory"));
    EXPECT_EQ(rows().at(0).at(1), "Subcategory | ");
    EXPECT_EQ(matched(), entries(2) + " | ");
    choose("subcategory", "Coffee");
    EXPECT_EQ(matched(), entries(1) + " | ");
    EXPECT_EQ(rows().size(), 3u) << "no apply row before a new category";
    choose("newCategory", "Transport");
    choose("newSubcategory", localizedText("Common", "noneSubcategory"));
    applyAndSeeMoved(1, "Transport");
    EXPECT_THAT(rows(), ElementsAre(emptyFilter)) << "the screen starts over";

    auto expected = before;
    for (auto& entry : expected)
        if (entry.note == "coffee with Ann") entry = {-4.2, "Transport", std::nullopt, "coffee with Ann", entry.date};
    EXPECT_EQ(journal(), sortedEntries(expected));

    // The same filter again takes nothing; Food alone takes what is left.
    choose("category", "Food");
    choose("subcategory", "Coffee");
    EXPECT_THAT(rows(), ElementsAre(ElementsAre("Category | Food", "Subcategory | Coffee", "Note contains | ",
                                                "Period | ")));
    choose("subcategory", batchText("anySubcategory"));
    EXPECT_EQ(matched(), entries(1) + " | ");

    // Transport's two go to Food's Coffee.
    choose("category", "Transport");
    EXPECT_EQ(matched(), entries(2) + " | ");
    choose("newCategory", "Food");
    choose("newSubcategory", "Coffee");
    applyAndSeeMoved(2, "Food: Coffee");
    for (auto& entry : expected)
        if (entry.category == "Transport") entry = {entry.amount, "Food", "Coffee", entry.note, entry.date};
    EXPECT_EQ(journal(), sortedEntries(expected));
    choose("category", "Transport");
    EXPECT_EQ(rows().size(), 1u) << "Transport has no entries left";

    // The report: all expenses are Food's now, a third of them on Coffee.
    select(kReportTab);
    stack(kReportTab).popToRootViewController(false);
    fakes.settle();
    const auto amount = [&](double value) {
        return app->allDependencies().presentationServices().amountFormatter->amountText(value);
    };
    EXPECT_EQ(rows().at(2).at(1), localizedText("ReportFlow", "expenses") + " | " + amount(-19.2));
    tap(localizedText("ReportFlow", "byCategories"));
    EXPECT_THAT(rows().at(1), ElementsAre("Food - 100.0% | " + amount(-19.2)));
    tap("Food - 100.0%", 1);
    EXPECT_THAT(rows().at(0), UnorderedElementsAre("Coffee - 34.9% | " + amount(-6.7),
                                                   localizedText("Common", "noneSubcategory") + " - 65.1% | " + amount(-12.5)));

    // Back from the batch screen ends its flow.
    select(kMoreTab);
    stack(kMoreTab).popToRootViewController(false);
    fakes.settle();
    EXPECT_THAT(othersFlow().childCoordinators(), IsEmpty());
}

// The journal of the command line's batch tests, with the same filters: the window counts what
// the command's dry run lists and moves the same entries.
TEST_F(BatchEndToEnd, ANoteAndAPeriodNarrowTheEntriesAsTheCommandLineDoes) {
    fakes.clock->setNow(at(2024, 4, 25));
    launch(addCommandLineJournal);
    const auto before = journal();

    choose("category", "Food");
    EXPECT_EQ(matched(), entries(4) + " | ");
    enterNote("anna");  // any case
    EXPECT_EQ(matched(), entries(2) + " | ");
    chooseCustomPeriod({2024, 4, 1}, {2024, 4, 30});
    EXPECT_EQ(rows().size(), 1u) << "no entry of April's has a note with Anna";
    enterNote("  ");
    EXPECT_EQ(rows().at(0).at(2), "Note contains | ") << "white space alone narrows nothing";
    EXPECT_EQ(matched(), entries(2) + " | ");

    tap(entries(2));
    std::vector<std::string> listed;
    for (const auto& section : rows())
        for (const auto& row : section) listed.push_back(row);
    EXPECT_EQ(listed.size(), 2u) << "the list holds the entries counted";
    back();

    choose("newCategory", "Transport");
    choose("newSubcategory", "Taxi");
    apply();
    ASSERT_NE(shownAlert(), nullptr) << "how many moved";
    tapButton(localizedText("Common", "ok"));
    auto expected = before;
    for (auto& entry : expected)
        if (entry.category == "Food" && entry.date >= at(2024, 4, 1, 0)) entry = {entry.amount, "Transport", "Taxi", entry.note, entry.date};
    EXPECT_EQ(journal(), sortedEntries(expected));

    // This month, against the clock's 25 April: Food kept none of April's entries.
    choose("category", "Food");
    tap(batchText("period"));
    tap(periodName(PeriodType::period(Period::thisMonth)));
    ASSERT_EQ(top(), batch.get());
    EXPECT_EQ(rows().size(), 1u);
    choose("category", "Transport");
    EXPECT_EQ(matched(), entries(4) + " | ") << "its own two and the two moved";
}

// The category editing deletes what the batch screen holds: a subcategory gone takes nothing
// (rather than its whole category), and a change to a category gone moves nothing and says so.
TEST_F(BatchEndToEnd, WhatTheCategoryEditingDeletesMeanwhileTakesAndMovesNothing) {
    launch(addSampleJournal);
    choose("category", "Food");
    choose("subcategory", "Coffee");
    choose("newCategory", "Transport");
    EXPECT_EQ(matched(), entries(1) + " | ");

    deleteInCategoryEditing("Food", "Coffee");
    EXPECT_EQ(batch->state().predicate.subcategory->data.name, "Coffee") << "the screen still holds it";
    EXPECT_EQ(rows().size(), 1u) << "no count, no new category, no apply";
    EXPECT_THAT(batch->state().records, IsEmpty());
    auto unchanged = journal();
    EXPECT_EQ(unchanged.size(), 4u) << "the coffee went with its subcategory";

    choose("subcategory", batchText("anySubcategory"));
    EXPECT_EQ(matched(), entries(1) + " | ");
    deleteInCategoryEditing("Transport", std::nullopt);
    unchanged = journal();
    ASSERT_EQ(unchanged.size(), 3u);
    EXPECT_THAT(rows().back(), ElementsAre(batchText("apply") + " | ")) << "the change still names Transport";
    apply();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->title(), batchText("applyFailedTitle"));
    tapButton(localizedText("Common", "ok"));
    EXPECT_EQ(journal(), unchanged);
    EXPECT_EQ(batch->state().change.category->data.name, "Transport") << "the screen kept its state";
    EXPECT_EQ(matched(), entries(1) + " | ");

    deleteInCategoryEditing("Food", std::nullopt);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(journal().size(), 2u);

    back();
    EXPECT_THAT(othersFlow().childCoordinators(), IsEmpty());
}

}  // namespace
}  // namespace purso::testing
