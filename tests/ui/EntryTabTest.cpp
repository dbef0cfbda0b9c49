// The entry screen in the window: an entry recorded with the keyboard alone, one with clicks on
// the keypad and the pickers, and an edit opened from the journal, each stored for real.
#include "WindowFixture.h"

#include <QFont>

#include "model/Day.h"

namespace purso::testing {
namespace {

// The tests act through key and mouse events and read the answer from the items on screen, found
// by object name, and from the storage. An event's effect may come some turns of the event loop
// later, so most checks poll with eventually(). Input goes to whichever item has the keyboard, so
// a test first waits for the right screen, field or keypad and then types.
class EntryTabTest : public WindowTest {
protected:
    // Serves the failure messages: class and object name of the item with the keyboard, then the
    // class of its parent, which tells apart items without an object name.
    std::string focusName() const {
        auto* item = window->activeFocusItem();
        if (!item) return "nothing";
        return std::string(item->metaObject()->className()) + " " + item->objectName().toStdString() + " in " +
               (item->parentItem() ? item->parentItem()->metaObject()->className() : "");
    }

    // Sends one key click per char to the window, not to a given item. The text has to be ASCII,
    // as a multi-byte character would be sent as separate bytes.
    void type(const std::string& text) {
        for (const char c : text) QTest::keyClick(window, c);
    }

    // An empty title matches a key of any text, which is enough for kinds such as "sign" or
    // "hide"; the digits share one kind and need their text too. Gives nullptr when no such key is
    // shown, for instance with the keypad closed.
    QQuickItem* key(const QString& kind, const QString& title = {}) const {
        for (auto* item : shown(QStringLiteral("keypadKey")))
            if (item->property("kind").toString() == kind && (title.isEmpty() || item->property("text").toString() == title))
                return item;
        return nullptr;
    }

    // The amount is the first row, and its title is either the prompt or what was typed. With no
    // rows the result is empty, so a polling condition simply fails and is tried again.
    std::string amountRowText() const {
        const auto titles = rowTitles();
        return titles.empty() ? "" : titles.front();
    }

    // An absent row, a row without a value and a hidden value all give the empty string, so an
    // empty result says that no value is shown but not why.
    std::string valueOf(const std::string& rowTitle) const {
        auto* item = row(rowTitle);
        auto* value = item ? descendant(item, QStringLiteral("valueText")) : nullptr;
        return value && value->isVisible() ? value->property("text").toString().toStdString() : "";
    }

    // Checks the state and its colour together. The size test comes first because signs[0] needs
    // an element; `border` is a grouped QML property, so it is read as an object and then asked
    // for its colour.
    bool signKeyShows(bool positive, const QColor& tint) const {
        const auto signs = shown(QStringLiteral("signKey"));
        return signs.size() == 1 && signs[0]->property("positive").toBool() == positive &&
               signs[0]->property("border").value<QObject*>()->property("color").value<QColor>() == tint;
    }

    // Gives the colour for the appearance in force at the moment of the call. Called inside a
    // polled condition, it follows a switch between light and dark.
    QColor resolved(const DynamicColor& color) const { return frontEnd->appearance().resolve(color); }

    // Goes to a pushed screen of that title and waits for the stack to rest and the keyboard to
    // be on the screen (its rows or its field).
    void waitForScreen(const std::string& title) {
        // ASSERT_TRUE needs a function returning void, and a failure returns from this helper, not
        // from the test. The message is built after the wait, so it names the title shown at that
        // point.
        ASSERT_TRUE(eventually([&] { return barTitle() == title && stacksIdle(); })) << "on " << title << ", not " << barTitle();
        ASSERT_TRUE(eventually([&] {
            auto* item = window->activeFocusItem();
            // The window's content item can hold the focus when no control has it. Keys typed then
            // would reach no row or field, so that does not count as ready.
            return item && item->isVisible() && item != window->contentItem();
        })) << "the keyboard is with " << focusName();
    }

    // Moves the keyboard's current row down to `title` and chooses it with Enter.
    void chooseRowByKeyboard(const std::string& title) {
        const auto titles = rowTitles();
        const auto found = std::find(titles.begin(), titles.end(), title);
        // Has to stop here for an unknown title: the loop below runs up to and including `found`,
        // which must not be the end.
        ASSERT_NE(found, titles.end()) << title;
        // The first Down lands on the first row, so a title at index 2 takes three presses. This
        // counts on no row being current when the helper starts.
        for (auto i = titles.begin(); i <= found; ++i) QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
    }

    // The stored entries of a category, newest first.
    std::vector<Record> recordsOf(const std::string& categoryName) {
        std::vector<Record> found;
        // The answer is held: a range over a temporary's member would outlive it.
        const auto records = app->allDependencies().storage().allRecords();
        // The filter keeps the order the storage gives, which is why callers take front() as the
        // entry just saved. The records are copied, so the result stays valid after the answer is
        // gone.
        for (const auto& record : *records.value())
            if (record.data.category->data.name == categoryName) found.push_back(record);
        return found;
    }

    // The day the wheels show.
    Day::Data wheelsDay() const {
        // The wheels have to be on screen, as at(0) needs an item. The year is an offset from the
        // wheel's first year, and month and day count from zero: with a first year of 2000,
        // indexes 24, 2 and 13 mean 14 March 2024.
        auto index = [&](const char* name) { return shown(QString::fromLatin1(name)).at(0)->property("currentIndex").toInt(); };
        const int firstYear = shown(QStringLiteral("yearWheel")).at(0)->property("first").toInt();
        return {firstYear + index("yearWheel"), index("monthWheel") + 1, index("dayWheel") + 1};
    }

    bool overlayGone() const { return shown(QStringLiteral("progressOverlay")).empty(); }

    // Hands the window a file, chooses Add, runs `input` while the import's overlay is up, and
    // ends the import.
    void duringAnImport(const std::function<void()>& input) {
        const auto file = folder / "purso-export.csv";
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the window is told to open it.
        std::ofstream(file) << "exchange file bytes";
        // Counted afresh on each call, because one test may run several imports and the request
        // awaited below is the one after these.
        const auto before = importService->requests.size();
        frontEnd->openFile(QString::fromStdString(file.string()));
        ASSERT_TRUE(eventually([&] { return alertOpen(); }));
        click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Add")));
        // The input may start only when the service has the request and the spinner is up; sooner,
        // it could reach the screen before the overlay covers it.
        ASSERT_TRUE(eventually([&] {
            return importService->requests.size() == before + 1 && shown(QStringLiteral("spinner")).size() == 1;
        }));
        input();
        // Whatever the input asked for has had its turn of the event loop.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The import lasts until the test calls its completion, so the overlay stays up for as
        // long as the input needs, however slow the machine.
        importService->requests.back().completion(true);
        ASSERT_TRUE(eventually([&] { return overlayGone(); }));
        // The overlay's end and the return of the keyboard are awaited separately, since the
        // caller may type right after this and the keys must reach the screen.
        ASSERT_TRUE(eventually([&] {
            auto* item = window->activeFocusItem();
            return item && item->isVisible() && item != window->contentItem();
        })) << "the keyboard is back with the screen, not with " << focusName();
    }
};

TEST_F(EntryTabTest, RecordsAnEntryWithTheKeyboardAlone) {
    // The setting has to be stored before start(), because the hint is expected on the first
    // screen shown.
    prepare = [](AllDependencies& all) {
        ASSERT_TRUE(all.userDefaults().set(settingsKeys::kKeyShakeToClear, true));
    };
    start(true);
    ASSERT_TRUE(eventually([&] { return keypadUp(); })) << "a new entry opens the keypad by itself";
    EXPECT_TRUE(signKeyShows(false, resolved(palette::amountRed))) << "an expense: the red minus";
    const auto hint = shown(QStringLiteral("shakeHint"));
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0]->property("text").toString().toStdString(), "Shake to clear: Ctrl+Shift+Backspace");

    // The shake's shortcut discards what was typed.
    type("99");
    // Waits for the digits to arrive first; otherwise the prompt awaited below could be the one
    // from before the typing.
    ASSERT_TRUE(eventually([&] { return amountRowText().find("99") != std::string::npos; }));
    QTest::keyClick(window, Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(eventually([&] { return amountRowText() == "Tap to enter an amount"; }));

    // Digits open the keypad again and type; F9 flips the sign both ways; "*" and "/" are the
    // keypad's × and ÷; Backspace takes the last symbol.
    type("1");
    ASSERT_TRUE(eventually([&] { return keypadUp(); }));
    QTest::keyClick(window, Qt::Key_F9);
    ASSERT_TRUE(eventually([&] { return signKeyShows(true, resolved(palette::amountGreen)); }));
    QTest::keyClick(window, Qt::Key_F9);
    ASSERT_TRUE(eventually([&] { return signKeyShows(false, resolved(palette::amountRed)); }));
    // With the "1" above this makes 100*5/2. Backspace takes the 2, "2,3" makes 100*5/2,3, and two
    // more Backspaces leave 100*5/2, which is 250.
    type("00*5/2");
    QTest::keyClick(window, Qt::Key_Backspace);
    type("2,3");
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Backspace);
    ASSERT_TRUE(eventually([&] {
        const auto titles = rowTitles();
        return !titles.empty() && titles.front().find("250") != std::string::npos;
    })) << amountRowText();
    screenshot(QStringLiteral("entry-keypad-light"));
    frontEnd->appearance().setForced(Appearance::dark);
    // The colour is resolved anew on each try, so this waits until the key has taken the dark
    // variant and the screenshot does not catch the light one.
    ASSERT_TRUE(eventually([&] { return signKeyShows(false, resolved(palette::amountRed)); })) << "the dark red";
    screenshot(QStringLiteral("entry-keypad-dark"));
    // Back to light, as the later screenshots of this test are named for it.
    frontEnd->appearance().setForced(Appearance::light);

    // Enter puts the keypad away and the category list comes up; the keyboard picks Food, then
    // its subcategory Coffee.
    QTest::keyClick(window, Qt::Key_Return);
    waitForScreen("Category");
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("amountKeypad")).empty(); }));
    screenshot(QStringLiteral("category-picking-light"));
    // Typing searches; Enter goes to the first row found, Enter again chooses it.
    type("fo");
    // The list must be down to the one match before Enter is sent, or Enter could choose from the
    // unfiltered rows.
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{"Food"}; }))
        << "the keyboard was with " << focusName();
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_Return);
    waitForScreen("Subcategory");
    EXPECT_EQ(rowTitles().back(), "No subcategory");
    // Escape leaves the list unpicked, and quick input does not offer it again; the row does.
    QTest::keyClick(window, Qt::Key_Escape);
    waitForScreen("New entry");
    EXPECT_EQ(valueOf("Category"), "Food");
    chooseRowByKeyboard("Subcategory");
    waitForScreen("Subcategory");
    chooseRowByKeyboard("Coffee");
    waitForScreen("New entry");
    EXPECT_EQ(valueOf("Category"), "Food");
    EXPECT_EQ(valueOf("Subcategory"), "Coffee");

    // Ctrl+S stores it and the screen starts over.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    // The journal starts with two Food entries, so the third is the one saved here.
    ASSERT_TRUE(eventually([&] { return recordsOf("Food").size() == 3; })) << "stored";
    // The empty category shows that the form was reset, not just that the overlay went away.
    ASSERT_TRUE(eventually([&] { return overlayGone() && valueOf("Category").empty(); })) << "started over";
    const Record stored = recordsOf("Food").front();
    // The sign was flipped twice and ended at minus, so the 250 is stored as an expense, a
    // negative amount.
    EXPECT_DOUBLE_EQ(stored.data.amount, -250);
    ASSERT_TRUE(stored.data.subcategory.has_value());
    EXPECT_EQ(stored.data.subcategory->data.name, "Coffee");
    const TimeStamp now = app->allDependencies().dateService().currentDate();
    EXPECT_EQ(dayComponents(stored.data.date), dayComponents(now)) << "dated today";
    EXPECT_EQ(amountRowText(), "Tap to enter an amount");
}

TEST_F(EntryTabTest, RecordsAnEntryWithClicksOnTheKeypadANewCategoryTheDateAndTheNote) {
    prepare = [](AllDependencies& all) {
        ASSERT_TRUE(all.userDefaults().set(settingsKeys::kKeyShakeToClear, true));
    };
    start(true);
    ASSERT_TRUE(eventually([&] { return keypadUp(); }));

    // The bar's menu holds the shake too; the amount row brings the keypad back.
    click(key(QStringLiteral("digit"), QStringLiteral("7")));
    // The digit has to show before the shake, so that the prompt seen afterwards proves a
    // clearing.
    ASSERT_TRUE(eventually([&] { return amountRowText().find('7') != std::string::npos; }));
    click(shown(QStringLiteral("menuButton")).at(0));
    // Open and at rest: during its transition the menu's items move under the pointer.
    ASSERT_TRUE(eventually([&] {
        const auto actions = shown(QStringLiteral("shakeToClearAction"));
        auto* menu = actions.size() == 1 ? actions[0]->property("menu").value<QObject*>() : nullptr;
        return menu && menu->property("opened").toBool();
    }));
    click(shown(QStringLiteral("shakeToClearAction")).at(0));
    ASSERT_TRUE(eventually([&] {
        return amountRowText() == "Tap to enter an amount" && shown(QStringLiteral("amountKeypad")).empty();
    }));
    click(row("Tap to enter an amount"));
    ASSERT_TRUE(eventually([&] { return keypadUp(); }));
    // Types 12,5. The comma key is looked up by kind alone, so the text printed on it does not
    // matter here.
    for (const char* title : {"1", "2", ",", "5"}) {
        const QString text = QString::fromUtf8(title);
        click(text == QStringLiteral(",") ? key(QStringLiteral("comma")) : key(QStringLiteral("digit"), text));
    }
    // A new entry starts as an expense; one click on the sign makes it income, hence the positive
    // 12.5 stored at the end.
    click(key(QStringLiteral("sign")));
    ASSERT_TRUE(eventually([&] { return signKeyShows(true, resolved(palette::amountGreen)); }));
    // The keypad's own hide key leads on to the category list just as Enter does in the test
    // above.
    click(key(QStringLiteral("hide")));
    waitForScreen("Category");

    // A new category through the name screen is picked at once.
    click(shown(QStringLiteral("rightBarButton")).at(0));
    waitForScreen("Name");
    // The screen's arrival is not enough: the name is typed blind to the window, so the field
    // itself must have the keyboard.
    ASSERT_TRUE(eventually([&] { return window->activeFocusItem() == shown(QStringLiteral("nameField")).at(0); }));
    // The spaces at both ends are there to be trimmed; the category must come back as "Gifts".
    type("  Gifts ");
    QTest::keyClick(window, Qt::Key_Return);
    waitForScreen("New entry");
    EXPECT_EQ(valueOf("Category"), "Gifts");
    EXPECT_NE(amountRowText().find("12.50"), std::string::npos) << amountRowText();

    // Yesterday on the date wheels; the time of day stays.
    const TimeStamp now = app->allDependencies().dateService().currentDate();
    click(row("Date"));
    waitForScreen("Date");
    ASSERT_EQ(shown(QStringLiteral("dateWheels")).size(), 1u) << "wheels by default";
    // No shortcut may be marked yet when the screen has just come to rest, and the next line
    // dereferences the result.
    ASSERT_TRUE(eventually([&] { return shownWith("dateShortcut", "selected", "true") != nullptr; }));
    EXPECT_EQ(shownWith("dateShortcut", "selected", "true")->property("text").toString(), QStringLiteral("Today"));
    EXPECT_EQ(wheelsDay(), dayComponents(now));
    screenshot(QStringLiteral("date-wheels-light"));
    click(shownWith(QStringLiteral("dateShortcut"), "text", QStringLiteral("Yesterday")));
    // The marked shortcut is looked up again on each try, and may be null while the mark moves
    // from one to the other.
    ASSERT_TRUE(eventually([&] {
        auto* checked = shownWith("dateShortcut", "selected", "true");
        return checked && checked->property("text").toString() == QStringLiteral("Yesterday");
    }));
    const auto yesterday = dayComponents(now - kSecondsPerDay);
    EXPECT_EQ(wheelsDay(), yesterday) << "the wheels follow the shortcut";
    click(shown(QStringLiteral("rightBarButton")).at(0));
    waitForScreen("New entry");
    EXPECT_EQ(valueOf("Date"), dayText(yesterday.year, yesterday.month, yesterday.day));

    // The calendar, by setting; going back without Done keeps the date.
    ASSERT_TRUE(app->allDependencies().userDefaults().set(settingsKeys::kKeyOldDatePicker, false));
    click(row("Date"));
    waitForScreen("Date");
    ASSERT_EQ(shown(QStringLiteral("dateCalendar")).size(), 1u);
    ASSERT_TRUE(eventually([&] { return shownWith("calendarDay", "picked", "true") != nullptr; }));
    screenshot(QStringLiteral("date-calendar-light"));
    frontEnd->appearance().setForced(Appearance::dark);
    screenshot(QStringLiteral("date-calendar-dark"));
    frontEnd->appearance().setForced(Appearance::light);
    click(shown(QStringLiteral("backButton")).at(0));
    waitForScreen("New entry");
    EXPECT_EQ(valueOf("Date"), dayText(yesterday.year, yesterday.month, yesterday.day));

    // A note, trimmed at its ends.
    click(row("Note"));
    waitForScreen("Note");
    ASSERT_TRUE(eventually([&] { return window->activeFocusItem() == shown(QStringLiteral("noteField")).at(0); }))
        << "the note field takes the keyboard, not " << focusName();
    EXPECT_EQ(shown(QStringLiteral("noteField")).at(0)->property("font").value<QFont>().pixelSize(), 16)
        << "the medium note size";
    type(" refund ");
    screenshot(QStringLiteral("note-light"));
    // Ctrl+Enter finishes the note and goes back to the entry, where the note shows without its
    // outer spaces.
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    waitForScreen("New entry");
    EXPECT_EQ(valueOf("Note"), "refund");
    screenshot(QStringLiteral("entry-filled-light"));

    click(row("Save"));
    // The category was created in this test, so its single entry can only be this one.
    ASSERT_TRUE(eventually([&] { return recordsOf("Gifts").size() == 1; })) << "stored";
    ASSERT_TRUE(eventually([&] { return overlayGone(); }));
    const Record stored = recordsOf("Gifts").front();
    EXPECT_DOUBLE_EQ(stored.data.amount, 12.5);
    EXPECT_EQ(stored.data.note, std::optional<std::string>("refund"));
    EXPECT_EQ(dayComponents(stored.data.date), yesterday);
    // The entry takes its time from a clock reading of its own, so up to 60 seconds of difference
    // are allowed.
    EXPECT_NEAR(stored.data.date, now - kSecondsPerDay, 60) << "the time of day kept";
}

TEST_F(EntryTabTest, InputDuringASlowImportChangesNothingButTheImport) {
    // With quick input off, neither the keypad nor the category list opens by itself. The test can
    // so bring up each state it wants to cover: keypad, list and filled entry.
    prepare = [](AllDependencies& all) {
        ASSERT_TRUE(all.userDefaults().set(settingsKeys::kKeyQuickInputDisabled, true));
    };
    start(true, true);
    // The notes as they were before any input; the comparisons further down show that nothing was
    // saved under the overlay and exactly one entry after it.
    const auto stored = storedNotes();
    type("12");
    ASSERT_TRUE(eventually([&] { return keypadUp() && amountRowText().find("12") != std::string::npos; }));
    const std::string amount = amountRowText();

    // The keypad is up: keys and clicks on it.
    duringAnImport([&] {
        type("345");
        QTest::keyClick(window, Qt::Key_F9);
        QTest::keyClick(window, Qt::Key_Backspace);
        click(key(QStringLiteral("digit"), QStringLiteral("7")));
        click(key(QStringLiteral("sign")));
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_EQ(amountRowText(), amount);
    EXPECT_TRUE(keypadUp());

    // The category list over the entry screen: search text and Back.
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("amountKeypad")).empty(); }));
    click(row("Category"));
    waitForScreen("Category");
    // Let through, "sal" would narrow the list to Salary, Alt+Left would leave the screen and
    // Ctrl+F would go to the search field. The title, the empty field and the full list of three
    // rule these out in turn.
    duringAnImport([&] {
        type("sal");
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        type("ary");
    });
    EXPECT_EQ(barTitle(), "Category") << "the stack as it was";
    EXPECT_EQ(shown(QStringLiteral("searchField")).at(0)->property("text").toString(), QString());
    EXPECT_THAT(rowTitles(), ElementsAre("Food", "Salary", "Transport"));
    click(row("Salary"));
    waitForScreen("New entry");

    // An entry ready to save: Ctrl+S, Ctrl+Enter and a digit.
    duringAnImport([&] {
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
        type("8");
    });
    EXPECT_EQ(storedNotes(), stored) << "nothing saved under the overlay";
    EXPECT_EQ(amountRowText(), amount);
    EXPECT_EQ(valueOf("Category"), "Salary");
    EXPECT_TRUE(shown(QStringLiteral("amountKeypad")).empty());

    // Afterwards the keyboard works as before.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] { return storedNotes().size() == stored.size() + 1; })) << "saved now";
    ASSERT_TRUE(eventually([&] { return overlayGone(); }));
}

// The zone comes from the environment the test is run in; the test does not set it, and prints TZ
// if the day is off. A day shifted by a conversion would show as the 9th or the 11th.
TEST_F(EntryTabTest, ADayClickedOnTheCalendarIsThatDayInAnyTimeZone) {
    prepare = [](AllDependencies& all) {
        ASSERT_TRUE(all.userDefaults().set(settingsKeys::kKeyOldDatePicker, false));
        ASSERT_TRUE(all.userDefaults().set(settingsKeys::kKeyQuickInputDisabled, true));
    };
    start(true);
    waitForScreen("New entry");
    click(row("Date"));
    waitForScreen("Date");
    QQuickItem* tenth = nullptr;
    ASSERT_TRUE(eventually([&] {
        // A month's grid can also hold days of its neighbours, so a 10 alone could be the next
        // month's. Only the cell with inMonth set will do.
        for (auto* cell : shown(QStringLiteral("calendarDay")))
            if (cell->property("day").toInt() == 10 && cell->property("inMonth").toBool()) tenth = cell;
        return tenth != nullptr;
    }));
    const int year = tenth->property("year").toInt();
    // The cell's month counts from zero, so March is 2 there and 3 for dayText().
    const int month = tenth->property("month").toInt() + 1;
    click(tenth);
    // Asks the very cell that was clicked, so a pick that landed on a neighbour fails here, before
    // the date is taken over.
    ASSERT_TRUE(eventually([&] { return tenth->property("picked").toBool(); })) << "the clicked cell is the picked day";
    click(shown(QStringLiteral("rightBarButton")).at(0));
    waitForScreen("New entry");
    EXPECT_EQ(valueOf("Date"), dayText(year, month, 10)) << "TZ=" << qgetenv("TZ").toStdString();
}

TEST_F(EntryTabTest, AnEntryOpenedFromTheJournalIsEditedAndTheScreenClosesOnSave) {
    start(true);
    openJournalTab();
    // Goes down the journal level by level: the month, then the day, then the entry's row.
    openRow(monthText(2024, 3), monthText(2024, 3));
    openRow(dayText(2024, 3, 14), dayText(2024, 3, 14));
    click(row("Food"));
    // An edit has no title in the bar, as checked next, so the Category row is what tells that the
    // entry screen has come.
    ASSERT_TRUE(eventually([&] { return row("Category") && stacksIdle(); })) << "the entry screen";
    EXPECT_EQ(barTitle(), "");
    EXPECT_EQ(valueOf("Note"), "lunch");
    EXPECT_TRUE(shown(QStringLiteral("amountKeypad")).empty()) << "no quick input on an edit";

    // The row's title is the amount itself, so the current text is read and used to find the row.
    click(row(amountRowText()));
    ASSERT_TRUE(eventually([&] { return keypadUp(); }));
    // Empties the old amount symbol by symbol, so that "20" replaces it. A symbol left over would
    // end up in front, as in 120 for a remaining 1.
    for (int i = 0; i < 4; ++i) QTest::keyClick(window, Qt::Key_Backspace);
    type("20");
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("amountKeypad")).empty(); }));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);

    ASSERT_TRUE(eventually([&] { return overlayGone() && barTitle() == dayText(2024, 3, 14) && stacksIdle(); }))
        << "back on the day";
    EXPECT_NE(valueOf("Food").find("20"), std::string::npos) << valueOf("Food");
    const auto food = recordsOf("Food");
    // Still two Food entries: the save changed the existing record and did not add one.
    ASSERT_EQ(food.size(), 2u);
    const auto lunch = std::find_if(food.begin(), food.end(), [](const Record& r) { return r.data.note == "lunch"; });
    ASSERT_NE(lunch, food.end());
    // Only digits were retyped, so the expense keeps its minus, and the date checked below is
    // untouched.
    EXPECT_DOUBLE_EQ(lunch->data.amount, -20);
    EXPECT_EQ(lunch->data.date, at(2024, 3, 14, 13));
}

}  // namespace
}  // namespace purso::testing
