// The journal, dropped files and the introduction in the window.
#include "WindowFixture.h"

namespace purso::testing {
namespace {

TEST_F(WindowTest, BrowsesTheJournalSearchesAndSwipeDeletesAnEntryWithTheMouse) {
    start(true);

    // Four tabs, titled and with icons the theme has.
    std::vector<std::string> tabTitles;
    for (auto* tab : shown(QStringLiteral("tab"))) tabTitles.push_back(tab->property("text").toString().toStdString());
    EXPECT_THAT(tabTitles, ElementsAre("New entry", "Journal", "Reports", "More"));
    for (auto* tab : frontEnd->rootScreen()->property("tabs").value<QList<QObject*>>()) {
        const QString icon = tab->property("tabIcon").toString();
        EXPECT_TRUE(!icon.isEmpty() && QIcon::hasThemeIcon(icon)) << "icon " << icon.toStdString();
    }

    openJournalTab();
    EXPECT_THAT(rowTitles(), ElementsAre(monthText(2024, 3), monthText(2024, 2), monthText(2024, 1)));
    screenshot(QStringLiteral("journal-light"));
    frontEnd->appearance().setForced(Appearance::dark);
    screenshot(QStringLiteral("journal-dark"));
    frontEnd->appearance().setForced(Appearance::light);

    // Search by note, then back to the months.
    click(shown(QStringLiteral("searchField")).at(0));
    for (const char key : std::string("coffee")) QTest::keyClick(window, key);
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{"Food: Coffee"}; }));
    ASSERT_EQ(shown(QStringLiteral("sectionHeader")).size(), 1u);
    EXPECT_EQ(shown(QStringLiteral("sectionHeader"))[0]->childItems().at(0)->property("text").toString().toStdString(),
              dayText(2024, 3, 14));
    screenshot(QStringLiteral("journal-search-light"));
    // A text without a match says so, on a line that opens nothing.
    click(shown(QStringLiteral("searchClear")).at(0));
    ASSERT_TRUE(eventually([&] { return rowTitles().size() == 3; }));
    for (const char key : std::string("xyz")) QTest::keyClick(window, key);
    const std::string noMatch = "No entries match \u201Cxyz\u201D";
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{noMatch}; })) << rowTitles().size();
    EXPECT_TRUE(shown(QStringLiteral("sectionHeader")).empty());
    screenshotsLightAndDark(QStringLiteral("journal-search-nomatch"));
    click(row(noMatch));
    EXPECT_TRUE(eventually([&] { return stacksIdle(); }));
    EXPECT_EQ(barTitle(), "Journal");
    click(shown(QStringLiteral("searchClear")).at(0));
    ASSERT_TRUE(eventually([&] { return rowTitles().size() == 3; }));

    openRow(monthText(2024, 3), monthText(2024, 3));
    EXPECT_THAT(rowTitles(), ElementsAre(dayText(2024, 3, 14), dayText(2024, 3, 2)));
    openRow(dayText(2024, 3, 14), dayText(2024, 3, 14));
    EXPECT_THAT(rowTitles(), ElementsAre("Food", "Food: Coffee"));
    EXPECT_TRUE(shown(QStringLiteral("sectionHeader")).empty()) << "a day's one section has no header";
    screenshot(QStringLiteral("day-light"));

    // An entry goes at once, without a question.
    mouseSwipeLeft(row("Food"));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("deleteButton")).size() == 1; }));
    click(shown(QStringLiteral("deleteButton")).at(0));
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{"Food: Coffee"}; }));
    EXPECT_FALSE(alertOpen());
    EXPECT_THAT(storedNotes(), ElementsAre("-", "February pay", "coffee with Ann", "refund", "train"));

    // Back on the month, the day counts one entry less.
    click(shown(QStringLiteral("backButton")).at(0));
    ASSERT_TRUE(eventually([&] { return barTitle() == monthText(2024, 3) && stacksIdle(); }));
    EXPECT_THAT(rowTitles(), ElementsAre(dayText(2024, 3, 14), dayText(2024, 3, 2)));
}

TEST_F(WindowTest, DeletingADayBySwipeOnATouchScreenAsksFirst) {
    start(true);
    openJournalTab();
    openRow(monthText(2024, 3), monthText(2024, 3));

    touchSwipeLeft(row(dayText(2024, 3, 2)));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("deleteButton")).size() == 1; }));
    click(shown(QStringLiteral("deleteButton")).at(0));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    EXPECT_EQ(shown(QStringLiteral("alertMessage")).at(0)->property("text").toString().toStdString(),
              "This day contains 1 entry. Are you sure you want to delete 1 entry?");
    EXPECT_THAT(alertActions(), ElementsAre("Delete", "Cancel"));
    screenshot(QStringLiteral("delete-day-alert-light"));

    // Cancel: the day stays and its row closes.
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Cancel")));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("alertView")).empty() && rowClosed(dayText(2024, 3, 2)); }));
    EXPECT_EQ(storedNotes().size(), 6u);

    touchSwipeLeft(row(dayText(2024, 3, 2)));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("deleteButton")).size() == 1; }));
    click(shown(QStringLiteral("deleteButton")).at(0));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Delete")));
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{dayText(2024, 3, 14)}; }));
    EXPECT_THAT(storedNotes(), ElementsAre("February pay", "coffee with Ann", "lunch", "refund", "train"))
        << "the entry of 2 March went with its day";
}

TEST_F(WindowTest, AFileDroppedOnTheWindowIsImportedUnderTheProgressOverlay) {
    start(true, true);
    const auto file = folder / "purso-export.csv";
    std::ofstream(file) << "exchange file bytes";

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    const QPoint point(195, 400);
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);

    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    EXPECT_THAT(alertActions(), ElementsAre("Replace", "Add", "Merge", "Cancel"));
    screenshot(QStringLiteral("import-choice-light"));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Add")));

    ASSERT_TRUE(eventually([&] { return !importService->requests.empty() && shown(QStringLiteral("spinner")).size() == 1; }));
    auto request = importService->requests.back();
    EXPECT_EQ(request.policy, ImportPolicy::add);
    EXPECT_EQ(request.data, "exchange file bytes");

    request.progress(0.6);
    ASSERT_TRUE(eventually([&] {
        const auto overlays = shown(QStringLiteral("progressOverlay"));
        return shown(QStringLiteral("ring")).size() == 1 && overlays.size() == 1 && overlays[0]->opacity() == 1;
    })) << "the overlay faded in, with its ring";
    EXPECT_TRUE(shown(QStringLiteral("spinner")).empty());
    frontEnd->appearance().setForced(Appearance::dark);
    screenshot(QStringLiteral("import-progress-dark"));
    frontEnd->appearance().setForced(Appearance::light);

    request.completion(true);
    ASSERT_TRUE(eventually([&] {
        const auto marks = shown(QStringLiteral("successMark"));
        return marks.size() == 1 && marks[0]->scale() == 1;
    }));
    screenshot(QStringLiteral("import-success-light"));
    // The mark stays a moment, then the overlay goes by itself.
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("progressOverlay")).empty(); }));
}

TEST_F(WindowTest, FirstLaunchShowsTheIntroductionPagesUntilTheLastPageButton) {
    start(false);
    auto* pages = dynamic_cast<OnboardingViewController*>(app->window()->rootViewController());
    ASSERT_NE(pages, nullptr);

    ASSERT_TRUE(eventually([&] { return shownWith("pageTitle", "text", "Quick entry") != nullptr; }));
    EXPECT_EQ(shown(QStringLiteral("pageIndicator")).at(0)->property("count").toInt(), 6);
    EXPECT_TRUE(shown(QStringLiteral("pageButton")).empty()) << "pages 1 to 5 have no button";
    EXPECT_EQ(shown(QStringLiteral("skipButton")).at(0)->property("text").toString(), QStringLiteral("Skip"));
    screenshot(QStringLiteral("onboarding-first-light"));

    mouseSwipeLeft(shown(QStringLiteral("pages")).at(0));
    ASSERT_TRUE(eventually([&] { return pages->currentPage() == 1; })) << "the swipe reached the screen";
    auto* pager = shown(QStringLiteral("pages")).at(0)->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(eventually([&] { return !pager->property("moving").toBool(); })) << "the pages at rest";
    for (int i = 0; i < 4; ++i) QTest::keyClick(window, Qt::Key_Right);
    ASSERT_TRUE(eventually([&] { return pages->currentPage() == 5 && shown(QStringLiteral("pageButton")).size() == 1; }));
    EXPECT_EQ(shown(QStringLiteral("pageButton")).at(0)->property("text").toString(), QStringLiteral("Start using Purso"));
    frontEnd->appearance().setForced(Appearance::dark);
    ASSERT_TRUE(eventually([&] {
        auto* title = shownWith("pageTitle", "text", "Locked with a PIN");
        return title && std::abs(title->mapToScene(QPointF()).x() - 30) < 1;
    })) << "the last page at rest";
    screenshot(QStringLiteral("onboarding-last-dark"));

    click(shown(QStringLiteral("pageButton")).at(0));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("tab")).size() == 4; })) << "the main screens";
    EXPECT_EQ(app->allDependencies().userDefaults().boolean(settingsKeys::kKeyShouldShowOnboarding), true);
}

}  // namespace
}  // namespace purso::testing
