// The Reports tab in the window over a journal of several months and categories: the root, each
// report, the period list and the category filter come on screen with their rows, and are
// photographed in light and dark.
#include "WindowFixture.h"

namespace purso::testing {
namespace {

std::string reportText(const char* key) {
    return localizedText("ReportFlow", key);
}

class ReportScreensWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Seven expense categories (the pie's five, then others), two incomes, over four months.
        prepare = [](AllDependencies& all) {
            auto& store = all.storage();
            for (const char* name : {"Rent", "Groceries", "Health", "Leisure", "Clothes", "Gifts", "Bonus"})
                ASSERT_TRUE(store.createCategory(name));
            struct Entry {
                double amount;
                const char* category;
                int month;
                int day;
            };
            for (const Entry& entry :
                 {Entry{-700, "Rent", 1, 1}, Entry{-700, "Rent", 2, 1}, Entry{-700, "Rent", 3, 1},
                  Entry{-320.4, "Groceries", 1, 12}, Entry{-280, "Groceries", 3, 9},
                  Entry{-95, "Health", 2, 20}, Entry{-60, "Leisure", 3, 22}, Entry{-45.9, "Clothes", 1, 30},
                  Entry{-30, "Gifts", 3, 25}, Entry{2500, "Salary", 1, 28}, Entry{2500, "Salary", 3, 28},
                  Entry{400, "Bonus", 3, 29}, Entry{-80, "Groceries", 4, 3}})
                ASSERT_TRUE(addNamed(store, entry.amount, entry.category, at(2024, entry.month, entry.day)));
        };
    }

    void openReports() {
        start(true);
        hideKeypadByKey();
        click(shown(QStringLiteral("tab")).at(2));
        ASSERT_TRUE(eventually([&] {
            return barTitle() == reportText("reportTitle") && stacksIdle() && row(reportText("averages"));
        })) << "on "
            << barTitle();
        // The figures come once the report's entries have been read.
        ASSERT_TRUE(eventually([&] {
            auto* income = row(reportText("income"));
            return income && !income->property("valueText").toString().isEmpty();
        }));
    }

    void shot(const std::string& name) {
        const QString file = QStringLiteral("report-%1").arg(QString::fromStdString(name));
        screenshot(file + QStringLiteral("-light"));
        frontEnd->appearance().setForced(Appearance::dark);
        screenshot(file + QStringLiteral("-dark"));
        frontEnd->appearance().setForced(Appearance::light);
    }

    void back(const std::string& to) {
        click(shown(QStringLiteral("backButton")).at(0));
        ASSERT_TRUE(eventually([&] { return barTitle() == to && stacksIdle(); })) << "back to " << to;
    }
};

// Each report from the root, drawn once its rows have come.
TEST_F(ReportScreensWindowTest, TheRootAndEachReportComeOnScreen) {
    openReports();
    shot("root");

    struct Report {
        const char* rowKey;
        std::string title;
        std::function<bool()> drawn;
    };
    const std::vector<Report> reports{
        {"byCategories", reportText("byCategories"),
         [&] {
             const auto titles = rowTitles();
             return std::any_of(titles.begin(), titles.end(),
                                [](const auto& t) { return t.starts_with("Rent - "); });
         }},
        {"pieChart", reportText("pieChart"), [&] { return !shown(QStringLiteral("pieSlice")).empty(); }},
        {"byPeriods", reportText("byPeriods"), [&] { return !shown(QStringLiteral("bar")).empty(); }},
        {"averages", reportText("averages"), [&] { return rowTitles().size() >= 12; }},
    };
    for (const auto& report : reports) {
        openRow(reportText(report.rowKey), report.title);
        ASSERT_TRUE(eventually(report.drawn)) << report.rowKey;
        shot(report.rowKey);
        back(reportText("reportTitle"));
    }
}

// The pie charts: the keyboard's mark on the last chart, scrolled into view; a slice opens the
// category's chart of subcategories.
TEST_F(ReportScreensWindowTest, ThePieChartsScrollToTheKeyboardsChartAndASliceOpensItsCategory) {
    openReports();
    openRow(reportText("pieChart"), reportText("pieChart"));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("pieChart")).size() >= 2; }));
    for (int i = 0; i < 3; ++i) QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Right);
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("pieSliceMark")).empty(); }));
    shot("pieChart-total");
    QTest::keyClick(window, Qt::Key_Left);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return barTitle() == "Salary" && stacksIdle(); })) << "on " << barTitle();
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("pieSlice")).empty(); }));
    shot("pieChart-category");
}

// The period list and the category filter, with its buttons under the list.
TEST_F(ReportScreensWindowTest, ThePeriodListAndTheCategoryFilterComeOnScreen) {
    openReports();
    click(row(reportText("period")));
    ASSERT_TRUE(eventually([&] { return barTitle() != reportText("reportTitle") && stacksIdle(); }));
    shot("period");
    back(reportText("reportTitle"));

    click(row(reportText("categories")));
    ASSERT_TRUE(eventually([&] { return row("Rent") && stacksIdle(); })) << "on " << barTitle();
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("footerButton")).size() == 2; }));
    shot("categories");
}

// A filter stored by names of which some are no category any more (renamed or deleted since): the
// filter screen names them below the list, and the category left stays checked.
TEST_F(ReportScreensWindowTest, TheCategoryFilterNamesTheStoredCategoriesThatAreGone) {
    const auto fill = prepare;
    prepare = [fill](AllDependencies& all) {
        fill(all);
        all.settingsStorage().storeCategoryNames(std::vector<std::string>{"Parking", "Rent", "Taxi"}, Purpose::report);
    };
    openReports();
    auto* categories = row(reportText("categories"));
    ASSERT_NE(categories, nullptr);
    EXPECT_TRUE(categories->property("valueText").toString().startsWith(QStringLiteral("1 of ")))
        << categories->property("valueText").toString().toStdString();
    click(categories);
    const std::string goneLine = localizedFormat("ReportFlow", "missingCategories", {std::string("Parking, Taxi")});
    ASSERT_TRUE(eventually([&] { return row(goneLine) && row("Rent") && stacksIdle(); })) << "on " << barTitle();
    EXPECT_EQ(row("Rent")->property("accessory").toString(), QStringLiteral("checkmark"));
    EXPECT_NE(row("Bonus")->property("accessory").toString(), QStringLiteral("checkmark"));
    shot("categories-gone");
}

}  // namespace
}  // namespace purso::testing
