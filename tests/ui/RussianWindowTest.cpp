// The window in Russian: every text it shows and every name it gives the accessibility bus on its
// main screens is Russian (the catalogue's, Qt's own dialog texts included), light and dark.
#include "WindowFixture.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QSysInfo>

#include <set>

#include "app/MainController.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "protection/screens/PasswordSettingViewController.h"
#include "ui/TextCatalogue.h"

namespace purso::testing {
namespace {

// Latin words a Russian window rightly shows: the application's and formats' names and the
// keys' names as the keyboard has them printed.
const std::set<QString> kLatinAllowed = {
    QStringLiteral("Purso"), QStringLiteral("CSV"),    QStringLiteral("csv"),   QStringLiteral("PIN"),
    QStringLiteral("Ctrl"),  QStringLiteral("Shift"),  QStringLiteral("Alt"),   QStringLiteral("Tab"),
    QStringLiteral("Enter"), QStringLiteral("Escape"), QStringLiteral("Delete"), QStringLiteral("Backspace"),
    QStringLiteral("PgUp"),  QStringLiteral("PgDn"),   QStringLiteral("F1"),    QStringLiteral("F9"),
    QStringLiteral("F10"),   QStringLiteral("Z"),      QStringLiteral("N"),     QStringLiteral("F"),
    QStringLiteral("Q"),     QStringLiteral("S"),
};

class RussianWindowTest : public WindowTest {
protected:
    RussianWindowTest() { windowSize = QSize(960, 680); }

    void SetUp() override {
        WindowTest::SetUp();
        // The English texts whose Russian differs, read once before any window or background work
        // runs: reading them switches the catalogue's language, which the application's threads
        // read too.
        setCurrentLanguage("en");
        std::map<std::pair<std::string, std::string>, std::string> englishTexts;
        for (const auto& [table, key] : textPairs("en")) englishTexts[{table, key}] = localizedText(table, key);
        setCurrentLanguage("ru");
        for (const auto& [pair, text] : englishTexts)
            if (localizedText(pair.first, pair.second) != text) englishOnly_.insert(QString::fromStdString(text));
        // Dates as ICU writes them for the Russian locale, as under LC_ALL=ru_RU.UTF-8.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("ru_RU"), status);
        ASSERT_TRUE(U_SUCCESS(status));
        QAccessible::setActive(true);
        // The save dialog opens in a home folder of the test's own.
        homeBefore = qgetenv("HOME");
        std::filesystem::create_directories(folder.path() / "home");
        qputenv("HOME", QByteArray::fromStdString((folder.path() / "home").string()));
    }
    void TearDown() override {
        // Off before the window goes: the bus keeps no interface of an item being destroyed.
        QAccessible::setActive(false);
        WindowTest::TearDown();
        setCurrentLanguage("en");
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icuBefore, status);
        ui::installQtTranslations(*QCoreApplication::instance());
        if (!homeBefore.isNull()) qputenv("HOME", homeBefore);
    }

    // The journal's own words (names and notes the user typed) are the user's, in any language.
    std::set<QString> userWords() const {
        std::set<QString> words;
        const auto add = [&](const std::string& text) {
            static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9]*"));
            for (auto it = word.globalMatch(QString::fromStdString(text)); it.hasNext();) words.insert(it.next().captured());
        };
        auto& storage = app->allDependencies().storage();
        // Kept for the loops: a range over a temporary's value would read a freed list.
        const auto records = storage.allRecords();
        const auto categories = storage.categories();
        if (!records || !*records || !categories) return words;
        for (const auto& record : **records) {
            add(record.data.note.value_or(""));
            add(record.data.category->data.name);
            if (record.data.subcategory) add(record.data.subcategory->data.name);
        }
        for (const auto& category : *categories) add(category.data.name);
        // The save dialog shows the folder it is in.
        add((folder.path() / "home").string());
        // Backups are named after the machine that made them.
        add(QSysInfo::machineHostName().toStdString());
        return words;
    }

    // The texts on screen: each shown item's text (and placeholder), and each name and
    // description on the accessibility bus.
    std::vector<QString> shownTexts() const {
        std::vector<QString> texts;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (!item->isVisible() || item->opacity() == 0) return;
            for (const char* property : {"text", "placeholderText", "title"}) {
                const QVariant value = item->property(property);
                if (value.typeId() == QMetaType::QString && !value.toString().trimmed().isEmpty())
                    texts.push_back(value.toString());
            }
            for (auto* child : item->childItems()) visit(child);
        };
        visit(window->contentItem());
        std::function<void(QAccessibleInterface*)> visitAccessible = [&](QAccessibleInterface* node) {
            if (!node || !node->isValid()) return;
            const auto state = node->state();
            if (state.invisible || state.offscreen) return;
            for (auto kind : {QAccessible::Name, QAccessible::Description})
                if (const QString text = node->text(kind); !text.trimmed().isEmpty()) texts.push_back(text);
            for (int i = 0; i < node->childCount(); ++i) visitAccessible(node->child(i));
        };
        visitAccessible(QAccessible::queryAccessibleInterface(window));
        return texts;
    }

    // The texts on screen that are not Russian: an English catalogue text whose Russian differs,
    // or a Latin word that is neither allowed, nor the user's, nor part of a file path.
    std::vector<std::string> notRussian() const {
        const auto& english = englishOnly_;
        const auto own = userWords();

        static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9]*"));
        std::set<std::string> found;
        const auto onlyAllowed = [&](const QString& text) {
            for (auto it = word.globalMatch(text); it.hasNext();)
                if (!kLatinAllowed.contains(it.next().captured())) return false;
            return true;
        };
        for (const auto& text : shownTexts()) {
            // A key's name ("Delete") may be an English text too.
            if (english.contains(text) && !onlyAllowed(text)) {
                found.insert("English: " + text.toStdString());
                continue;
            }
            if (text.startsWith(QLatin1Char('/')) || text.startsWith(QStringLiteral("file:"))) continue;
            for (auto it = word.globalMatch(text); it.hasNext();) {
                const QString latin = it.next().captured();
                if (!kLatinAllowed.contains(latin) && !own.contains(latin))
                    found.insert("\"" + latin.toStdString() + "\" in: " + text.toStdString());
            }
        }
        return {found.begin(), found.end()};
    }

    // Checks the screen in front and keeps its pictures.
    void check(const QString& name) {
        ASSERT_TRUE(eventually([&] { return stacksIdle(); })) << name.toStdString();
        EXPECT_THAT(notRussian(), ::testing::IsEmpty()) << "on " << name.toStdString();
        screenshotsLightAndDark(QStringLiteral("russian-") + name);
    }

    void selectTab(int index) {
        click(shown(QStringLiteral("tab")).at(index));
        ASSERT_TRUE(eventually([&] { return stacksIdle(); }));
    }

    void goBack() {
        const auto before = barTitle();
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        ASSERT_TRUE(eventually([&] { return barTitle() != before && stacksIdle(); })) << "back from " << before;
    }

    QByteArray homeBefore;
    icu::Locale icuBefore = icu::Locale::getDefault();
    std::set<QString> englishOnly_;
};

TEST_F(RussianWindowTest, TheIntroductionIsRussian) {
    start(false);
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("onboarding")).empty() || stacksIdle(); }));
    check(QStringLiteral("introduction"));
}

TEST_F(RussianWindowTest, EveryTabItsScreensAndTheShortcutsAreRussian) {
    start(true);
    // The new entry's tab with its keypad up, then down.
    ASSERT_TRUE(eventually([&] { return keypadUp(); }));
    check(QStringLiteral("entry-keypad"));
    hideKeypadByKey();
    check(QStringLiteral("entry"));
    openRow(localizedText("RecordFlow", "date"), localizedText("RecordFlow", "date"));
    check(QStringLiteral("entry-date"));
    goBack();

    selectTab(1);
    ASSERT_TRUE(eventually([&] { return barTitle() == localizedText("JournalFlow", "journalTitle"); }));
    check(QStringLiteral("journal"));

    selectTab(2);
    check(QStringLiteral("reports"));

    selectTab(3);
    ASSERT_TRUE(eventually([&] { return row(localizedText("OthersFlow", "additionalSettings")) != nullptr; }));
    check(QStringLiteral("more"));
    const std::string more = barTitle();
    for (const auto& [table, key] : std::vector<std::pair<std::string, std::string>>{
             {"OthersFlow", "additionalSettings"}, {"OthersFlow", "categories"}, {"OthersFlow", "batchChanges"},
             {"OthersFlow", "export"}, {"OthersFlow", "iCloud"}}) {
        const std::string title = localizedText(table, key);
        ASSERT_NE(row(title), nullptr) << title;
        click(row(title));
        ASSERT_TRUE(eventually([&] { return barTitle() != more && stacksIdle(); })) << "opening " << title;
        check(QString::fromStdString("more-" + key));
        goBack();
    }

    // The shortcuts' sheet.
    frontEnd->commands().showShortcuts();
    ASSERT_TRUE(eventually([&] {
        auto* sheet = window->findChild<QObject*>(QStringLiteral("shortcutsSheet"));
        return sheet && sheet->property("opened").toBool() && !shown(QStringLiteral("shortcutRow")).empty();
    }));
    check(QStringLiteral("shortcuts"));
    QTest::keyClick(window, Qt::Key_Escape);
}

TEST_F(RussianWindowTest, TheSaveDialogAnAlertAndThePinScreenAreRussian) {
    start(true);
    hideKeypadByKey();
    // Export's "Save as": Qt's own dialog, in Russian through Qt's translations.
    selectTab(3);
    ASSERT_TRUE(eventually([&] { return row(localizedText("OthersFlow", "export")) != nullptr; }));
    click(row(localizedText("OthersFlow", "export")));
    ASSERT_TRUE(eventually([&] { return row(localizedText("Export", "saveAs")) != nullptr && stacksIdle(); }));
    click(row(localizedText("Export", "saveAs")));
    ASSERT_TRUE(eventually([&] { return fileSaveDialog->asking(); })) << "the save dialog opened";
    auto* host = descendant(window->contentItem(), QStringLiteral("fileSaveHost"));
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(eventually([&] { return host->property("asking").toBool(); }));
    check(QStringLiteral("save-dialog"));
    ASSERT_TRUE(QMetaObject::invokeMethod(host->findChild<QObject*>(QStringLiteral("fileSaveDialog")), "reject"));
    ASSERT_TRUE(eventually([&] { return !fileSaveDialog->asking(); }));

    // The PIN setting: its alert first, then the PIN screen.
    auto& dependencies = app->allDependencies();
    auto& tabs = dynamic_cast<TabBarController&>(*app->window()->rootViewController());
    tabs.setSelectedIndex(3);
    auto screen = std::make_shared<PasswordSettingViewController>(dependencies.mainQueue());
    screen->dataSource = app->mainController();
    screen->actionDelegate = app->mainController();
    dynamic_cast<NavigationController&>(*tabs.selectedViewController()).pushViewController(screen, false);
    ASSERT_TRUE(eventually([&] { return row(localizedText("Settings", "password")) != nullptr && stacksIdle(); }));
    click(row(localizedText("Settings", "password")));
    ASSERT_TRUE(eventually([&] { return alertOpen(); })) << "remember the PIN";
    check(QStringLiteral("alert"));
    // Its last button goes on (the first cancels).
    click(shown(QStringLiteral("alertAction")).back());
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("pinCodeScreen")).empty() && !alertOpen(); }));
    QTest::keyClick(window, Qt::Key_1);
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("pinCodeDotFilled")).size() == 1; }));
    check(QStringLiteral("pin"));
}

}  // namespace
}  // namespace purso::testing
