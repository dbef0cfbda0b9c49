// Report rows in the window: a pie chart answers clicks and the keyboard with the slice's
// identifier, its legend lies under it in lines, bars stand where their cells place them on
// their track, and the buttons under the list are pressed by mouse and keyboard.
#include <cmath>
#include <numbers>

#include "ReportRowsScreen.h"
#include "WindowFixture.h"

namespace purso::testing {
namespace {

class ReportRowsWindowTest : public WindowTest {
protected:
    // Starts the application and shows the report rows screen on the Reports tab.
    void showReportRows() {
        start(true);
        hideKeypadByKey();
        click(shown(QStringLiteral("tab")).at(2));
        screen = pushReportRows(*app->window());
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(eventually([&] { return barTitle() == "Report rows" && stacksIdle() && chart(); }));
        ASSERT_TRUE(eventually([&] { return list() && list()->hasActiveFocus(); }));
    }

    QQuickItem* chart() const {
        const auto charts = shown(QStringLiteral("pieChart"));
        return charts.empty() ? nullptr : charts.front();
    }
    QQuickItem* list() const {
        const auto lists = shown(QStringLiteral("table"));
        return lists.empty() ? nullptr : lists.back();
    }

    // A point in the middle of slice `index`'s part of the ring, in the window.
    QPoint slicePoint(std::size_t index) const {
        double before = 0;
        for (std::size_t i = 0; i < index; ++i) before += kReportSlices[i].fraction;
        const double degrees = 270 + 360 * (before + kReportSlices[index].fraction / 2);
        const double radius = (30.0 + 98.0) / 2;
        const double radians = degrees * std::numbers::pi / 180;
        return chart()
            ->mapToScene(QPointF(100 + radius * std::cos(radians), 100 + radius * std::sin(radians)))
            .toPoint();
    }

    std::vector<std::string> tappedIds() const {
        std::vector<std::string> ids;
        for (const auto& [at, id] : screen->tappedSlices) {
            EXPECT_EQ(at, (IndexPath{0, 0}));
            ids.push_back(id);
        }
        return ids;
    }

    static QRectF box(QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    void shot(const QString& name) {
        screenshotsLightAndDark(QStringLiteral("report-rows-%1").arg(name));
    }

    std::shared_ptr<ReportRowsScreen> screen;
};

// A click on each slice reports that slice; a click in the ring's hole or beside the ring
// reports nothing.
TEST_F(ReportRowsWindowTest, AClickOnASliceTellsTheScreenItsIdentifier) {
    showReportRows();
    shot("narrow");
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < kReportSlices.size(); ++i) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, slicePoint(i));
        expected.push_back(kReportSlices[i].id);
        ASSERT_TRUE(eventually([&] { return screen->tappedSlices.size() == expected.size(); }))
            << "slice " << i;
    }
    EXPECT_EQ(tappedIds(), expected);

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, center(chart()));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, chart()->mapToScene(QPointF(2, 2)).toPoint());
    // Whatever the screen would hear of those clicks arrives before a later one.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, slicePoint(0));
    ASSERT_TRUE(eventually([&] { return screen->tappedSlices.size() == expected.size() + 1; }));
    EXPECT_EQ(tappedIds().back(), kReportSlices[0].id);
}

// On the chart's row, Left and Right move the mark from slice to slice (round the ring), and
// Enter or Space taps the marked slice.
TEST_F(ReportRowsWindowTest, TheKeyboardMovesFromSliceToSliceAndTapsTheMarkedOne) {
    showReportRows();
    EXPECT_TRUE(shown(QStringLiteral("pieSliceMark")).empty())
        << "no mark before the keyboard is on the chart";
    QTest::keyClick(window, Qt::Key_Down);
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("pieSliceMark")).empty(); }));

    struct Step {
        std::vector<Qt::Key> keys;
        Qt::Key tap;
        const char* id;
    };
    const std::vector<Step> steps{
        {{}, Qt::Key_Return, kReportSlices[0].id},
        {{Qt::Key_Right, Qt::Key_Right}, Qt::Key_Enter, kReportSlices[2].id},
        {{Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}, Qt::Key_Space, "othersCategoryID"},
        {{Qt::Key_Right}, Qt::Key_Space, kReportSlices[0].id},
    };
    std::vector<std::string> expected;
    for (const auto& step : steps) {
        for (auto key : step.keys) QTest::keyClick(window, key);
        QTest::keyClick(window, step.tap);
        expected.push_back(step.id);
        ASSERT_TRUE(eventually([&] { return screen->tappedSlices.size() == expected.size(); })) << step.id;
    }
    EXPECT_EQ(tappedIds(), expected);
    EXPECT_EQ(barTitle(), "Report rows") << "the keys stay on the screen";

    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Right);
    shot("slice-mark");
}

// The legend lies 10 under the chart, 200 wide and centred, one entry per slice in lines that
// do not overlap, and the row ends 20 under it. Bars stand on their track: 0.65 of the content
// width for the month, all of it for the category.
TEST_F(ReportRowsWindowTest, TheLegendAndTheBarsLieWhereTheirCellsPlaceThem) {
    showReportRows();
    auto* legend = shown(QStringLiteral("pieLegend")).at(0);
    const QRectF legendBox = box(legend);
    const QRectF chartBox = box(chart());
    EXPECT_DOUBLE_EQ(legendBox.top(), chartBox.bottom() + 10);
    EXPECT_EQ(legendBox.width(), 200);
    EXPECT_NEAR(legendBox.center().x(), chartBox.center().x(), 1);
    const auto entries = shown(QStringLiteral("legendEntry"));
    ASSERT_EQ(entries.size(), kReportSlices.size());
    EXPECT_GT(legendBox.height(), entries.front()->height()) << "six names take more than one line";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(legendBox.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box(entries[i])))
            << kReportSlices[i].name;
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            EXPECT_FALSE(box(entries[i]).intersects(box(entries[j])))
                << kReportSlices[i].name << " and " << kReportSlices[j].name;
    }
    auto* pieRow = shown(QStringLiteral("row")).at(0);
    EXPECT_NEAR(box(pieRow).bottom(), legendBox.bottom() + 20, 1.5)
        << "the row ends 20 under the legend (and its separator)";

    struct Expected {
        const char* row;
        double track;
        std::vector<std::pair<double, double>> startAndLength;
    };
    for (const Expected& expected : {Expected{"+1,000.00", 0.65, {{0, 1.0}, {0.6, 0.4}, {0, 0.6}}},
                                     Expected{"Salary - 100.0%", 1.0, {{0, 0.3}}}}) {
        auto* item = row(expected.row);
        ASSERT_NE(item, nullptr) << expected.row;
        const double track = (item->width() - 32) * expected.track;
        std::vector<QQuickItem*> bars;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* at) {
            if (at->objectName() == QStringLiteral("bar")) bars.push_back(at);
            for (auto* child : at->childItems()) visit(child);
        };
        visit(item);
        ASSERT_EQ(bars.size(), expected.startAndLength.size()) << expected.row;
        const double left = item->mapToScene(QPointF(16, 0)).x();
        for (std::size_t i = 0; i < bars.size(); ++i) {
            EXPECT_NEAR(box(bars[i]).left(), left + track * expected.startAndLength[i].first, 0.01)
                << expected.row << " bar " << i;
            EXPECT_NEAR(bars[i]->width(), track * expected.startAndLength[i].second, 0.01)
                << expected.row << " bar " << i;
        }
    }
}

// The mouse over a row with bars highlights the whole row, its bars included: the highlight (the
// row's background) holds every bar and reaches the row's separator.
TEST_F(ReportRowsWindowTest, AHoveredRowIsHighlightedWithItsBars) {
    showReportRows();
    for (const char* title : {"+1,000.00", "Salary - 100.0%"}) {
        auto* item = row(title);
        ASSERT_NE(item, nullptr) << title;
        auto* delegate = descendant(item, QStringLiteral("rowSwipe"));
        ASSERT_NE(delegate, nullptr) << title;
        QTest::mouseMove(window, delegate->mapToScene(QPointF(delegate->width() / 2, 10)).toPoint());
        ASSERT_TRUE(eventually([&] { return delegate->property("hovered").toBool(); })) << title;
        auto* highlight = delegate->property("background").value<QQuickItem*>();
        ASSERT_NE(highlight, nullptr);
        const QRectF lit = box(highlight);
        std::vector<QQuickItem*> bars;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* at) {
            if (at->objectName() == QStringLiteral("bar")) bars.push_back(at);
            for (auto* child : at->childItems()) visit(child);
        };
        visit(item);
        ASSERT_FALSE(bars.empty()) << title;
        for (auto* bar : bars) EXPECT_TRUE(lit.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box(bar))) << title;
        EXPECT_NEAR(lit.bottom(), box(item).bottom(), 0.5) << title << ": the highlight reaches the row's end";
        if (std::string(title) == "+1,000.00") shot(QStringLiteral("hovered"));
    }
}

// The buttons under the list: Tab reaches each with a ring, Enter and Space press them, and so
// does a click.
TEST_F(ReportRowsWindowTest, TheButtonsUnderTheListArePressedByKeyboardAndMouse) {
    // Too low for the whole list: the buttons come into view when the keyboard reaches them.
    windowSize = QSize(390, 480);
    showReportRows();
    ASSERT_TRUE(shown(QStringLiteral("footerButton")).empty()) << "the buttons start out of view";
    const auto buttonNamed = [&](const char* title) {
        return shownWith(QStringLiteral("footerButton"), "text", title);
    };
    auto tabTo = [&](const char* title) {
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            auto* focus = window->activeFocusItem();
            if (focus && focus->objectName() == QStringLiteral("footerButton") &&
                focus->property("text").toString() == title)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(tabTo("Check all"));
    ASSERT_TRUE(eventually([&] {
        auto* button = buttonNamed("Check all");
        return button && QRectF(QPointF(0, 0), window->size()).contains(box(button));
    })) << "the button came into view";
    auto* ring = descendant(buttonNamed("Check all"), QStringLiteral("focusRing"));
    EXPECT_TRUE(ring && ring->isVisible()) << "the button wears the ring";
    shot("footer-focus");
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return screen->pressedButtons.size() == 1; }));
    ASSERT_TRUE(tabTo("Uncheck all"));
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(eventually([&] { return screen->pressedButtons.size() == 2; }));
    click(buttonNamed("Check all"));
    ASSERT_TRUE(eventually([&] { return screen->pressedButtons.size() == 3; }));
    EXPECT_THAT(screen->pressedButtons, ElementsAre(0, 1, 0));
}

// A desktop window: the rows in the readable column, the chart centred in it.
TEST_F(ReportRowsWindowTest, OnADesktopTheChartStandsInTheMiddleOfTheColumn) {
    windowSize = QSize(1280, 800);
    showReportRows();
    EXPECT_NEAR(box(chart()).center().x(), 640, 1);
    shot("desktop");
}

}  // namespace
}  // namespace purso::testing
