// The application started through its service container on a temporary data folder with a
// real store, driven by taps as a user would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <unicode/locid.h>

#include "app/AppDelegate.h"
#include "app/RootTabBarController.h"
#include "journal/DayViewController.h"
#include "journal/JournalViewController.h"
#include "journal/MonthViewController.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "model/DateFunctions.h"
#include "onboarding/OnboardingViewController.h"
#include "platform/JsonFileUserDefaults.h"
#include "support/AppTestPorts.h"
#include "support/StoreByName.h"
#include "support/TempFolder.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;

TimeStamp at(int y, int mo, int d, int h = 12) { return *makeTimeStamp(y, mo, d, h, 0, 0); }

class JournalEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        fakes.userDefaults = std::make_shared<JsonFileUserDefaults>(folder.path());
        app = std::make_unique<AppDelegate>(fakes.ports(folder.path()));
        addSampleJournal(app->allDependencies().storage());

        ASSERT_TRUE(app->didFinishLaunching());
        auto* pages = dynamic_cast<OnboardingViewController*>(app->window()->rootViewController());
        ASSERT_NE(pages, nullptr) << "first launch";
        pages->tapSkip();
        tabs()->setSelectedIndex(1);
    }

    Category category(const std::string& name) { return categoryNamed(app->allDependencies().storage(), name); }

    void add(double amount, const std::string& categoryName, TimeStamp date, std::optional<std::string> note = std::nullopt,
             std::optional<std::string> subcategory = std::nullopt) {
        ASSERT_TRUE(addNamed(app->allDependencies().storage(), amount, categoryName, date, note, subcategory));
    }

    RootTabBarController* tabs() const { return dynamic_cast<RootTabBarController*>(app->window()->rootViewController()); }
    NavigationController& journalStack() const {
        return dynamic_cast<NavigationController&>(*tabs()->viewControllers().at(1));
    }
    TableViewController& top() const { return dynamic_cast<TableViewController&>(*journalStack().topViewController()); }
    JournalViewController& journal() const {
        return dynamic_cast<JournalViewController&>(*journalStack().viewControllers().front());
    }
    // Types into the journal's search field and waits for the answer.
    void search(const std::string& text) {
        journal().setSearchText(text);
        fakes.settle();
    }
    AlertController& alert() const {
        auto* shown = dynamic_cast<AlertController*>(tabs()->presentedViewController());
        if (!shown) throw std::runtime_error("no alert");
        return *shown;
    }

    // The rows of the screen on top, as "title | subtitle | value" per section.
    std::vector<std::vector<std::string>> rows() const {
        std::vector<std::vector<std::string>> out;
        const auto* table = top().tableDataSource();
        for (int s = 0; table && s < table->numberOfSections(); ++s) {
            out.emplace_back();
            for (int r = 0; r < table->numberOfRows(s); ++r) {
                const Cell cell = table->cell({s, r});
                out.back().push_back(cell.title + " | " + cell.subtitle.value_or("") + " | " + cell.valueText.value_or(""));
            }
        }
        return out;
    }

    std::vector<std::string> headers() const {
        std::vector<std::string> out;
        const auto* table = top().tableDataSource();
        for (int s = 0; table && s < table->numberOfSections(); ++s) out.push_back(table->titleForHeader(s).value_or("-"));
        return out;
    }

    static std::string month(int y, int m) {
        return IcuPeriodStringFormatter().monthText(y, m, icu::Locale::getDefault());
    }
    static std::string day(int y, int m, int d) {
        return IcuPeriodStringFormatter().dayText(y, m, d, DayStringFormat::full, icu::Locale::getDefault());
    }

    int storedCount() { return static_cast<int>(app->allDependencies().storage().allRecords().value()->size()); }

    TempFolder folder;
    AppTestPorts fakes;
    std::unique_ptr<AppDelegate> app;
};

TEST_F(JournalEndToEnd, BrowsesMonthsThenDaysThenEntries) {
    EXPECT_EQ(top().title(), "Journal");
    EXPECT_THAT(rows(), ElementsAre(ElementsAre(month(2024, 3) + " | 3 entries | ", month(2024, 2) + " | 2 entries | ")));

    top().didSelectRow({0, 0});
    EXPECT_EQ(top().title(), month(2024, 3));
    EXPECT_THAT(rows(), ElementsAre(ElementsAre(day(2024, 3, 14) + " | 2 entries | ", day(2024, 3, 2) + " | 1 entry | ")));

    top().didSelectRow({0, 0});
    EXPECT_EQ(top().title(), day(2024, 3, 14));
    EXPECT_THAT(headers(), ElementsAre("-"));
    EXPECT_THAT(rows(), ElementsAre(ElementsAre("Food | lunch | -12.50", "Food: Coffee | coffee with Ann | -4.20")));

    // An entry made elsewhere shows when the screens come back.
    add(-1, "Transport", at(2024, 3, 14, 20));
    journalStack().popViewController(true);
    EXPECT_THAT(rows(), ElementsAre(ElementsAre(day(2024, 3, 14) + " | 3 entries | ", day(2024, 3, 2) + " | 1 entry | ")));
    tabs()->setSelectedIndex(0);
    tabs()->setSelectedIndex(1);
    EXPECT_EQ(top().title(), month(2024, 3)) << "the tab keeps its place";
    journalStack().popViewController(true);
    EXPECT_THAT(rows().at(0).at(0), month(2024, 3) + " | 4 entries | ");
}

TEST_F(JournalEndToEnd, SearchesByNoteAndByAmount) {
    search("COFFEE");
    EXPECT_THAT(headers(), ElementsAre(day(2024, 3, 14)));
    EXPECT_THAT(rows(), ElementsAre(ElementsAre("Food: Coffee | coffee with Ann | -4.20")));

    search("12.5");
    EXPECT_THAT(headers(), ElementsAre(day(2024, 3, 14), day(2024, 2, 3)));
    EXPECT_THAT(rows(), ElementsAre(ElementsAre("Food | lunch | -12.50"), ElementsAre("Salary | refund | 12.50")));

    search("nothing like this");
    EXPECT_THAT(headers(), ElementsAre("-"));
    EXPECT_THAT(rows(), ElementsAre(ElementsAre("No entries match \u201Cnothing like this\u201D |  | ")));

    search("  ");
    EXPECT_EQ(rows().at(0).size(), 2u) << "back to the months";
}

TEST_F(JournalEndToEnd, DeletesWithConfirmationAndKeepsEverythingOnCancel) {
    // A month: cancel, then delete.
    top().commitDelete({0, 1});
    EXPECT_EQ(alert().message(), "This month contains 2 entries. Are you sure you want to delete 2 entries?");
    alert().tapAction(1);
    EXPECT_EQ(storedCount(), 5);
    top().commitDelete({0, 1});
    alert().tapAction(0);
    EXPECT_EQ(storedCount(), 3);
    EXPECT_THAT(rows(), ElementsAre(ElementsAre(month(2024, 3) + " | 3 entries | ")));

    // A day of the remaining month.
    top().didSelectRow({0, 0});
    top().commitDelete({0, 1});
    EXPECT_EQ(alert().message(), "This day contains 1 entry. Are you sure you want to delete 1 entry?");
    alert().tapAction(0);
    EXPECT_EQ(storedCount(), 2);
    EXPECT_THAT(rows(), ElementsAre(ElementsAre(day(2024, 3, 14) + " | 2 entries | ")));

    // Entries of the last day, at once and without a question; the last takes the day along.
    top().didSelectRow({0, 0});
    top().commitDelete({0, 0});
    EXPECT_EQ(tabs()->presentedViewController(), nullptr);
    EXPECT_THAT(rows(), ElementsAre(ElementsAre("Food: Coffee | coffee with Ann | -4.20")));
    top().commitDelete({0, 0});
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(storedCount(), 0);

    journalStack().popViewController(true);
    EXPECT_TRUE(rows().empty()) << "the month went with its last day";
    journalStack().popViewController(true);
    EXPECT_TRUE(rows().empty()) << "an empty journal has no section";
}

TEST_F(JournalEndToEnd, ImportsAFileWithEachPolicyAndReloadsTheJournal) {
    const auto file = folder / "purso-export.csv";
    std::ofstream(file) << "exchange file bytes";
    const std::pair<int, ImportPolicy> buttons[] = {{0, ImportPolicy::replace}, {1, ImportPolicy::add}, {2, ImportPolicy::join}};
    int year = 2020;
    for (const auto& [button, policy] : buttons) {
        EXPECT_TRUE(app->openFile(file));
        EXPECT_EQ(alert().title(), "Import entries");
        alert().tapAction(button);
        ASSERT_FALSE(fakes.importService->requests.empty());
        auto request = fakes.importService->requests.back();
        EXPECT_EQ(request.policy, policy);
        EXPECT_EQ(request.data, "exchange file bytes");

        auto* overlay = dynamic_cast<CircularProgressViewController*>(tabs()->presentedViewController());
        ASSERT_NE(overlay, nullptr);
        request.progress(0.5);
        EXPECT_DOUBLE_EQ(overlay->progress(), 0.5);

        // What the import wrote lands in the store before it reports success.
        add(-1, "Food", at(++year, 1, 1));
        request.completion(true);
        EXPECT_EQ(overlay->state(), CircularProgressViewController::State::success);
        EXPECT_THAT(rows().at(0), ::testing::Contains(month(year, 1) + " | 1 entry | ")) << "the journal read the store anew";
        fakes.mainQueue->advance(CircularProgressViewController::kMarkDuration);
        EXPECT_EQ(tabs()->presentedViewController(), nullptr);
    }

    EXPECT_TRUE(app->openFile(file));
    alert().tapAction(3);
    EXPECT_EQ(fakes.importService->requests.size(), 3u) << "cancel imports nothing";
    EXPECT_EQ(tabs()->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace purso::testing
