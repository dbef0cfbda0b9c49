// Batch changes in the window at a desktop size: the screen from the More tab's menu, its
// filter and change chosen through the category pickers, the list of the entries it takes, and
// the change applied by keyboard alone (screenshots in light and dark).
#include "WindowFixture.h"
#include "app/MainController.h"

namespace purso::testing {
namespace {

class BatchWindowTest : public WindowTest {
protected:
    BatchWindowTest() { windowSize = QSize(960, 680); }

    void openBatchScreen() {
        start(true);
        hideKeypadByKey();
        click(shown(QStringLiteral("tab")).at(3));
        ASSERT_TRUE(eventually([&] { return barTitle() == "More" && stacksIdle() && row("Batch changes"); }));
        openRow("Batch changes", "Batch changes");
    }

    void shot(const QString& name) {
        ASSERT_TRUE(eventually([&] { return stacksIdle() && !alertOpen(); }));
        screenshotsLightAndDark(name);
    }

    // Opens a row of the batch screen that picks a category and clicks the category's row there.
    void pickCategory(const std::string& rowTitle, const std::string& name) {
        click(row(rowTitle));
        ASSERT_TRUE(eventually([&] { return barTitle() != "Batch changes" && stacksIdle() && row(name); }))
            << "the picker for " << rowTitle;
        click(row(name));
        ASSERT_TRUE(eventually([&] { return barTitle() == "Batch changes" && stacksIdle() && rowValue(rowTitle) == name; }))
            << name << " chosen for " << rowTitle;
    }

    std::size_t entriesOf(const std::string& name) {
        const auto records =
            app->mainController()->batchRecords({category(name).id, SubcategoryChoice::any(), std::nullopt, std::nullopt});
        return records ? records->size() : 0;
    }
};

TEST_F(BatchWindowTest, FilterChangeListAndApplyInLightAndDark) {
    openBatchScreen();
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"Category", "Subcategory", "Note contains", "Period"}));
    shot(QStringLiteral("batch-empty"));

    pickCategory("Category", "Food");
    ASSERT_TRUE(eventually([&] { return row("2 entries") != nullptr; })) << "the count of Food's entries";
    pickCategory("New category", "Transport");
    ASSERT_TRUE(eventually([&] { return row("Apply") != nullptr; }));
    shot(QStringLiteral("batch-ready"));

    // The count row lists the entries taken, grouped by day.
    click(row("2 entries"));
    ASSERT_TRUE(eventually([&] { return stacksIdle() && row("Apply") == nullptr && !rowTitles().empty(); }))
        << "the list of the entries";
    EXPECT_EQ(barTitle(), "Batch changes");
    shot(QStringLiteral("batch-entries"));
    QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(eventually([&] { return barTitle() == "Batch changes" && stacksIdle(); }));

    // Apply by keyboard alone: Down to the row, Enter.
    moveKeyboardTo("Apply");
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return row("Apply") == nullptr && rowValue("Category").empty(); }))
        << "the screen starts over";
    EXPECT_EQ(entriesOf("Food"), 0u);
    EXPECT_EQ(entriesOf("Transport"), 4u);
}

}  // namespace
}  // namespace purso::testing
