// The report tab with the whole application started through its service container on a real
// store, driven by taps as a user would: the root's figures, drilling down to an entry and
// editing it, the period and category choices, the pie charts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include "app/AppDelegate.h"
#include "app/RootTabBarController.h"
#include "e2e/AppDriver.h"
#include "entry/screens/AmountKeypadAction.h"
#include "entry/screens/RecordViewController.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "layout/AmountKeyboardLayout.h"
#include "model/DateFunctions.h"
#include "model/PeriodStringFormatter.h"
#include "onboarding/OnboardingViewController.h"
#include "reports/screens/CategoriesPieChartViewController.h"
#include "reports/screens/ReportViewController.h"
#include "support/AppTestPorts.h"
#include "support/KeypadKeys.h"
#include "support/StoreByName.h"
#include "support/TempFolder.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;

TimeStamp at(int y, int mo, int d, int h = 12) { return *makeTimeStamp(y, mo, d, h, 0, 0); }

class ReportEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        fakes.clock->setNow(at(2024, 3, 20));
        app = std::make_unique<AppDelegate>(fakes.ports(folder.path()));
        // Food (with Coffee), Salary and Transport: Food −4.20 (Coffee) and −12.50 on 14 March,
        // Transport −2.50 on 2 March, Salary +2 500 and +12.50 in February.
        addSampleJournal(app->allDependencies().storage());
        ASSERT_TRUE(app->didFinishLaunching());
        auto* pages = dynamic_cast<OnboardingViewController*>(app->window()->rootViewController());
        ASSERT_NE(pages, nullptr) << "first launch";
        pages->tapSkip();
        tabs().setSelectedIndex(2);
        fakes.settle();
    }

    RootTabBarController& tabs() const {
        return dynamic_cast<RootTabBarController&>(*app->window()->rootViewController());
    }
    NavigationController& stack() const { return dynamic_cast<NavigationController&>(*tabs().viewControllers().at(2)); }
    ViewController* top() const { return stack().topViewController(); }
    TableViewController& table() const { return dynamic_cast<TableViewController&>(*top()); }

    // Every row of the screen on top, as "title | value" per section.
    std::vector<std::vector<std::string>> rows() const {
        return rowTexts(table());
    }
    const Cell cellTitled(const std::string& title) const {
        const auto* source = table().tableDataSource();
        for (int s = 0; source && s < source->numberOfSections(); ++s)
            for (int r = 0; r < source->numberOfRows(s); ++r)
                if (source->cell({s, r}).title == title) return source->cell({s, r});
        throw std::runtime_error("no row " + title);
    }
    // Taps the first row of the given section (or of any section) whose title is `title`.
    void tap(const std::string& title, std::optional<int> inSection = std::nullopt) {
        const auto* source = table().tableDataSource();
        for (int s = 0; source && s < source->numberOfSections(); ++s) {
            if (inSection && s != *inSection) continue;
            for (int r = 0; r < source->numberOfRows(s); ++r)
                if (source->cell({s, r}).title == title) {
                    table().didSelectRow({s, r});
                    return fakes.settle();
                }
        }
        throw std::runtime_error("no row " + title);
    }
    void back() {
        stack().popViewController(true);
        fakes.settle();
    }
    // Screens ask for the report records when they appear; the answers come on the main queue.
    void select(IndexPath row) {
        table().didSelectRow(row);
        fakes.settle();
    }
    void tapSlice(IndexPath row, const std::string& id) {
        table().didTapSlice(row, id);
        fakes.settle();
    }

    std::string amount(double value) const {
        return app->allDependencies().presentationServices().amountFormatter->amountText(value);
    }
    static std::string text(const char* key) { return localizedText("ReportFlow", key); }
    static std::string periodName(const PeriodType& type) {
        return IcuPeriodStringFormatter().periodTypeName(type);
    }

    void editAmount(std::initializer_list<std::string_view> keys) {
        auto& entry = dynamic_cast<RecordViewController&>(*top());
        entry.didSelectRow({0, 0});
        pressKeypadKeys(entry, keys);
        tap("Save");
        fakes.mainQueue->advance(CircularProgressViewController::kMarkDuration);
        fakes.settle();
    }

    TempFolder folder;
    AppTestPorts fakes;
    std::unique_ptr<AppDelegate> app;
};

TEST_F(ReportEndToEnd, TheRootSumsTheJournalAndADrillDownEditsAnEntryThatEveryScreenShowsOnReturn) {
    EXPECT_EQ(top()->title(), text("reportTitle"));
    EXPECT_THAT(rows(), ElementsAre(ElementsAre(text("period") + " | " + periodName(PeriodType::allRecords())),
                                    ElementsAre(text("categories") + " | " + text("allCategories")),
                                    ElementsAre(text("income") + " | " + amount(2512.5),
                                                text("expenses") + " | " + amount(-19.2),
                                                text("total") + " | " + amount(2493.3)),
                                    ElementsAre(text("byCategories") + " | ", text("pieChart") + " | ",
                                                text("byPeriods") + " | ", text("averages") + " | ")));
    EXPECT_TRUE(cellTitled(text("total")).valueFont.bold);
    EXPECT_EQ(fakes.storeReview->requests, 1) << "the root's appearance asks for a rating";

    tap(text("byCategories"));
    tap("Food - 87.0%", 1);  // the expenses list: 16.70 of 19.20
    EXPECT_EQ(top()->title(), "Food");
    const std::string none = localizedText("Common", "noneSubcategory");
    EXPECT_THAT(rows(), ElementsAre(ElementsAre(none + " - 74.9% | " + amount(-12.5), "Coffee - 25.1% | " + amount(-4.2))));

    tap(none + " - 74.9%");
    EXPECT_THAT(rows(), ElementsAre(ElementsAre(::testing::StartsWith("Food"))));
    select({0, 0});
    editAmount({"backspace", "backspace", "backspace", "8", "hide"});  // 12.50 becomes 18

    ASSERT_EQ(dynamic_cast<RecordViewController*>(top()), nullptr) << "saving closed the entry";
    EXPECT_EQ(table().tableDataSource()->cell({0, 0}).valueText, amount(-18)) << "the list shows the edit";
    back();
    EXPECT_THAT(rows(), ElementsAre(ElementsAre(none + " - 81.1% | " + amount(-18), "Coffee - 18.9% | " + amount(-4.2))));
    back();
    EXPECT_EQ(cellTitled("Food - 89.9%").valueText, amount(-22.2));
    back();
    EXPECT_EQ(cellTitled(text("expenses")).valueText, amount(-24.7));
}

TEST_F(ReportEndToEnd, PeriodAndCategoryChoicesAreStoredForTheReportAloneAndShowOnTheRoot) {
    auto& settings = app->allDependencies().settingsStorage();
    tap(text("period"));
    tap(periodName(PeriodType::period(Period::thisMonth)));
    EXPECT_NE(dynamic_cast<ReportViewController*>(top()), nullptr) << "a choice goes back to the root";
    EXPECT_EQ(stack().viewControllers().size(), 1u);
    EXPECT_EQ(cellTitled(text("period")).valueText, periodName(PeriodType::period(Period::thisMonth)));
    EXPECT_EQ(cellTitled(text("income")).valueText, amount(0)) << "February's pay lies outside March";
    EXPECT_EQ(settings.storedPeriodType(Purpose::report), PeriodType::period(Period::thisMonth));
    EXPECT_EQ(settings.storedPeriodType(Purpose::export_), PeriodType::allRecords());
    EXPECT_EQ(settings.storedPeriodType(Purpose::batchChanges), PeriodType::allRecords());

    tap(text("categories"));
    tap("Transport");
    EXPECT_EQ(settings.storedCategoryNames(Purpose::report), (std::vector<std::string>{"Food", "Salary"}));
    EXPECT_EQ(settings.storedCategoryNames(Purpose::export_), std::nullopt);
    top()->tapRightBarButton();
    fakes.settle();
    EXPECT_NE(dynamic_cast<ReportViewController*>(top()), nullptr) << "done closes the filter";
    EXPECT_EQ(cellTitled(text("expenses")).valueText, amount(-16.7)) << "Transport left the report";
    EXPECT_NE(cellTitled(text("categories")).valueText, text("allCategories"));
}

// A filter whose categories were all renamed since covers no entry (rather than every entry), the
// filter screen names what is gone, and a new choice mends it.
TEST_F(ReportEndToEnd, AFilterWhoseCategoriesAreAllGoneCoversNothingUntilChosenAgain) {
    auto& settings = app->allDependencies().settingsStorage();
    auto& storage = app->allDependencies().storage();
    tap(text("categories"));
    tap("Transport");
    top()->tapRightBarButton();
    fakes.settle();
    ASSERT_TRUE(storage.renameCategory(categoryNamed(storage, "Food").id, "Meals"));
    ASSERT_TRUE(storage.renameCategory(categoryNamed(storage, "Salary").id, "Pay"));
    tabs().setSelectedIndex(0);
    tabs().setSelectedIndex(2);
    fakes.settle();

    EXPECT_THAT(rows(), ElementsAre(ElementsAre(text("period") + " | " + periodName(PeriodType::allRecords())),
                                    ElementsAre(text("categories") + " | " + "0 of 3"),
                                    ElementsAre(text("income") + " | " + amount(0),
                                                text("expenses") + " | " + amount(0),
                                                text("total") + " | " + amount(0)),
                                    ElementsAre(text("byCategories") + " | ", text("pieChart") + " | ",
                                                text("byPeriods") + " | ", text("averages") + " | ")));
    for (const char* figure : {"income", "expenses"}) {
        SCOPED_TRACE(figure);
        tap(text(figure));
        const auto* list = table().tableDataSource();
        int entries = 0;
        for (int s = 0; s < list->numberOfSections(); ++s) entries += list->numberOfRows(s);
        EXPECT_EQ(entries, 0) << "the entries behind the figure";
        back();
    }
    tap(text("byCategories"));
    for (const auto& section : rows())
        for (const auto& row : section) EXPECT_THAT(row, ::testing::Not(::testing::HasSubstr("%"))) << "no category share";
    back();

    tap(text("categories"));
    EXPECT_THAT(rows(), ElementsAre(ElementsAre("Meals | ", "Pay | ", "Transport | "),
                                    ElementsAre(localizedFormat("ReportFlow", "missingCategories", {"Food, Salary"}) + " | ")));
    tap("Meals");
    EXPECT_EQ(settings.storedCategoryNames(Purpose::report), std::vector<std::string>{"Meals"});
    EXPECT_EQ(table().tableDataSource()->numberOfSections(), 1) << "the gone names were replaced";
    top()->tapRightBarButton();
    fakes.settle();
    EXPECT_EQ(cellTitled(text("expenses")).valueText, amount(-16.7));
    EXPECT_EQ(cellTitled(text("income")).valueText, amount(0));
}

TEST_F(ReportEndToEnd, SlicesOpenTheSubcategoryChartAndItsEntriesAndTheIncomeRowListsOnlyIncome) {
    tap(text("pieChart"));
    auto& pies = dynamic_cast<CategoriesPieChartViewController&>(*top());
    const auto food = categoryNamed(app->allDependencies().storage(), "Food");
    tapSlice({1, 0}, std::string(kOthersCategoryID));
    EXPECT_EQ(top(), &pies) << "the others slice opens nothing";
    tapSlice({1, 0}, food.id.rawValue());
    EXPECT_EQ(top()->title(), "Food");

    const auto coffee = *app->allDependencies().storage().subcategories(food.id);
    ASSERT_EQ(coffee.size(), 1u);
    tapSlice({0, 0}, coffee[0].id.rawValue());
    ASSERT_EQ(table().tableDataSource()->numberOfSections(), 1);
    EXPECT_EQ(table().tableDataSource()->numberOfRows(0), 1);
    EXPECT_EQ(table().tableDataSource()->cell({0, 0}).valueText, amount(-4.2));

    stack().popToRootViewController(false);
    fakes.settle();
    tap(text("income"));
    std::vector<std::string> amounts;
    const auto* list = table().tableDataSource();
    for (int s = 0; s < list->numberOfSections(); ++s)
        for (int r = 0; r < list->numberOfRows(s); ++r) amounts.push_back(list->cell({s, r}).valueText.value_or(""));
    EXPECT_THAT(amounts, ElementsAre(amount(2500), amount(12.5)));
}

}  // namespace
}  // namespace purso::testing
