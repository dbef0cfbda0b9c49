// The window a start-up shows on a journal it cannot open: the reason, the restore of the newest
// backup by keyboard alone and the application going on over the restored journal, and quitting.
#include <QAccessible>

#include <fstream>
#include <sstream>

#include "WindowFixture.h"
#include "app/JournalRecovery.h"
#include "storage/MakeMainContext.h"
#include "ui/StartupProblem.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that two copies can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A test spoils the journal, lets showProblem() run into the start-up error, and then works the
// resulting window by keyboard. The outcome is read from takeDelegate(): a new application after a
// restore, null after quitting.
class StartupProblemWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The variable is set before a delegate is made, so that the applications started here
        // look for backups in the test's folder; TearDown() removes it again for the tests that
        // follow.
        qputenv("PURSO_CLOUD_DIR", QByteArray::fromStdString(cloud.string()));
        fs::create_directories(cloud / "Documents");
        mainQueue = std::make_shared<ui::QtMainQueue>();
        // The application after a restore starts past the introduction.
        prepare = [](AllDependencies& dependencies) {
            ASSERT_TRUE(dependencies.userDefaults().set(settingsKeys::kKeyShouldShowOnboarding, true));
        };
    }

    void TearDown() override {
        problem.reset();
        qunsetenv("PURSO_CLOUD_DIR");
        WindowTest::TearDown();
    }

    // The application as main() makes it.
    std::unique_ptr<AppDelegate> makeDelegate() {
        auto ports = AllDependencies::Ports::standard(mainQueue);
        // PIN hashing is slow on purpose; the cheapest cost keeps the repeated starts quick.
        ports.pinHashCost = PinHashCost::cheapest();
        return std::make_unique<AppDelegate>(std::move(ports));
    }

    // The journal file, its first 100 bytes overwritten.
    void damageJournal() {
        // Making the application and dropping it at once leaves a real journal on disk, closed
        // before its bytes are changed.
        makeDelegate().reset();
        // Opening for both reading and writing keeps the rest of the file, where a plain output
        // stream would empty it. This mode needs the file to exist, which the step before sees to.
        std::fstream file(journal, std::ios::in | std::ios::out | std::ios::binary);
        file.write(std::string(100, '#').data(), 100);
    }

    // The lines follow the header as they are, so each must bring its own line end.
    void writeBackup(const std::string& name, const std::string& lines) {
        std::ofstream(cloud / "Documents" / name) << "Sum,Category,Subcategory,Note,Date\n" << lines;
    }

    // The start that fails, and the problem's window over it.
    void showProblem() {
        try {
            app = makeDelegate();
            FAIL() << "the journal opened";
        } catch (const FatalStartupError& error) {
            // The problem gets a way to make the application again, for the new try after a
            // restore. The failed start assigned nothing to app.
            problem = std::make_unique<ui::StartupProblem>(error, [this] { return makeDelegate(); });
        }
        ASSERT_TRUE(problem->show());
        // The fixture's helpers and the key clicks work on window, so it has to point to the
        // problem's window from here on.
        window = problem->window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(settleGeometry(QRect(window->position(), QSize(900, 640))));
    }

    QString shownText(const char* objectName) const {
        const auto items = shown(QString::fromLatin1(objectName));
        return items.empty() ? QString() : items.front()->property("text").toString();
    }

    QString focused() const {
        auto* item = window->activeFocusItem();
        return item ? item->objectName() : QString();
    }

    // The names a screen reader finds on the window's buttons, top to bottom.
    std::vector<std::string> buttonNames() const {
        // Accessibility is switched on just for this walk, which goes depth first in child order.
        // An invisible node is left out together with everything below it.
        QAccessible::setActive(true);
        std::vector<std::string> names;
        std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
            if (!node || !node->isValid() || node->state().invisible) return;
            if (node->role() == QAccessible::Button) names.push_back(node->text(QAccessible::Name).toStdString());
            for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
        };
        visit(QAccessible::queryAccessibleInterface(window));
        QAccessible::setActive(false);
        return names;
    }

    void screenshotsLightAndDark(const QString& name) {
        screenshot(name + QStringLiteral("-light"));
        // The appearance is forced back to light at the end, so the steps after the pictures go on
        // in a known state.
        problem->appearance().setForced(Appearance::dark);
        screenshot(name + QStringLiteral("-dark"));
        problem->appearance().setForced(Appearance::light);
    }

    fs::path cloud = folder / "cloud";
    fs::path journal = folder / kStoreFileName;
    std::unique_ptr<ui::StartupProblem> problem;
};

TEST_F(StartupProblemWindowTest, ShowsTheReasonAndRestoresTheNewestBackupByKeyboardThenGoesOnOverIt) {
    writeBackup("2024-01-10 08:00:00 ##1##Old PC.csv", "-5,Books,(null),old,2024-01-09 12:00:00\n");
    // This backup is the newer one, April against January, and has two entries against one. The
    // Laptop name and the count of 2 checked below therefore show which backup was picked.
    writeBackup("2024-04-02 19:30:00 ##2##Laptop.csv",
                "-12.5,Food,(null),lunch,2024-03-05 12:00:00\n-3,Transport,(null),bus,2024-03-06 08:00:00\n");
    damageJournal();
    // Kept from before the window opens, to compare with the file that the restore sets aside.
    const std::string damaged = contents(journal);
    showProblem();

    EXPECT_EQ(shownText("problemTitle").toStdString(), localizedText("StartupProblem", "title"));
    EXPECT_EQ(shownText("problemMeaning").toStdString(), storeOpenFailureMeaning(StoreOpenFailure::Kind::damaged));
    EXPECT_TRUE(shownText("problemReason").contains(QString::fromStdString(journal.string())));
    EXPECT_TRUE(shownText("problemBackup").contains(QStringLiteral("Laptop")));
    EXPECT_TRUE(shownText("problemBackup").contains(QStringLiteral("2 entries")));
    // A readable column in the middle of the wide window.
    auto* column = shown(QStringLiteral("problemColumn")).at(0);
    EXPECT_LE(column->width(), ui::WindowAppearance::readableWidth());
    // The column's left edge in the scene plus half its width is its middle, which may be at most
    // 12 pixels from the window's middle.
    EXPECT_NEAR(column->mapToScene(QPointF()).x() + column->width() / 2, window->width() / 2.0, 12);
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{"Restore the newest backup", "Quit"}));
    screenshotsLightAndDark(QStringLiteral("startup-problem"));

    // The keyboard starts on the restore, Tab and Shift+Tab move between the ways on.
    ASSERT_TRUE(eventually([&] { return focused() == QStringLiteral("restoreButton"); })) << focused().toStdString();
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_TRUE(eventually([&] { return focused() == QStringLiteral("quitButton"); }));
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier.
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(eventually([&] { return focused() == QStringLiteral("restoreButton"); }));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return problem->isResolved(); })) << problem->outcome().toStdString();
    // The application made after the restore passes to the test, so it lives on when the problem
    // is dropped below.
    app = problem->takeDelegate();
    ASSERT_NE(app, nullptr);

    // The old journal is kept aside, as it was.
    std::vector<fs::path> aside;
    for (const auto& item : fs::directory_iterator(folder.path()))
        if (item.path().filename().string().starts_with("newPurso.sqlite.damaged-")) aside.push_back(item.path());
    ASSERT_FALSE(aside.empty());
    // A name sorts before longer names that begin with it, so the front one is the journal itself
    // even if files named after it were set aside too.
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(contents(aside.front()), damaged);

    // The application goes on as after any start, over the restored entries.
    problem.reset();
    launchFrontEnd();
    ASSERT_TRUE(settleGeometry(QRect(window->position(), windowSize)));
    hideKeypadByKey();
    click(shown(QStringLiteral("tab")).at(1));
    // Both restored entries are from March 2024, so a single month row is expected. The older
    // backup would have given January instead.
    ASSERT_TRUE(eventually([&] {
        return shownWith("largeTitle", "text", "Journal") && stacksIdle() &&
               rowTitles() == std::vector<std::string>{monthText(2024, 3)};
    })) << ::testing::PrintToString(rowTitles());
    openRow(monthText(2024, 3), monthText(2024, 3));
    // The later day comes first: the bus on the 6th, then lunch on the 5th.
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{dayText(2024, 3, 6), dayText(2024, 3, 5)}));
    screenshot(QStringLiteral("startup-problem-restored"));
}

TEST_F(StartupProblemWindowTest, WithoutABackupOnlyQuitIsOfferedAndEscapeEndsWithTheFileAsItWas) {
    // This replaces the journal with something that is no database at all, and no backup is
    // written, so there is nothing to restore.
    std::ofstream(journal) << "a text file, not a journal\n";
    showProblem();
    // With no backup found, the text names the folder where one was looked for.
    EXPECT_TRUE(shownText("problemBackup").contains(QString::fromStdString((cloud / "Documents").string())));
    EXPECT_EQ(buttonNames(), std::vector<std::string>{"Quit"});
    ASSERT_TRUE(eventually([&] { return focused() == QStringLiteral("quitButton"); })) << focused().toStdString();
    screenshotsLightAndDark(QStringLiteral("startup-problem-no-backup"));

    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return problem->isResolved(); }));
    // Quitting resolves the problem as well, but without an application to go on with; the null
    // result tells the two apart.
    EXPECT_EQ(problem->takeDelegate(), nullptr);
    EXPECT_EQ(contents(journal), "a text file, not a journal\n");
}

}  // namespace
}  // namespace purso::testing
