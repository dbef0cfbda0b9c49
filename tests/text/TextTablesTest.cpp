// Checks the shipped text tables against the catalogue of (table, key) pairs the code looks up.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/LocalizedText.h"

namespace {

using Pair = std::pair<std::string, std::string>;

// One table name with the keys looked up in it. The views point at string literals, which live as
// long as the program, so nothing here owns text.
struct CatalogueTable {
    std::string_view table;
    std::vector<std::string_view> keys;
};

// Kept by hand rather than read from the resources, so that a key dropped from a table file
// shows up here as a missing text.
const std::vector<CatalogueTable>& catalogue() {
    // Built on the first call and shared by reference afterwards. A key added here needs a text in
    // both languages, and a text taken out of the resources must leave this list too, because the
    // two sets are compared in both directions.
    static const std::vector<CatalogueTable> tables = {
        {"BatchChanges",
         {"apply", "applyFailedMessage", "applyFailedTitle", "category", "newCategory", "newSubcategory", "noteContains", "period",
          "subcategory", "anySubcategory", "withoutSubcategory", "movedTitle", "movedMessage"}},
        {"CategoryList", {"createNamed", "emptyCategories", "emptySubcategories"}},
        {"Common", {"cancel", "clearSearch", "delete", "edit", "noneSubcategory", "ok", "open", "search", "searching"}},
        {"CSVTitle", {"category", "date", "note", "subcategory", "sum"}},
        {"DeleteConfirmation",
         {"confirmDeletion", "thisCategory", "thisDay", "thisMonth", "thisSubcategory",
          "containsNRecords", "areYouSureYouWantDelete", "lockedTitle", "lockedMessage", "deleteEmptyCategory",
          "deleteEmptySubcategory"}},
        {"Export", {"categories", "export", "ownFileRefused", "period", "saveAs", "saveFailedMessage", "saveFailedTitle",
                    "nothingToExportTitle", "nothingToExportMessage", "save", "upFolder", "notLocalFile", "replaceTitle",
                    "replaceMessage", "replace"}},
        {"ICloud",
         {"autobackup", "autobackupFrequency", "backupNow", "daily", "every12Hours", "every2Days",
          "every6Hours", "backupFailed", "deleteBackupMessage", "deleteFailed", "listFailed",
          "reasonFolderMissing", "reasonFolderUnreadable", "reasonInvalidText", "reasonJournalUnreadable",
          "reasonNoAccess", "reasonNoEntries", "reasonNoFile", "reasonNotDeleted", "reasonNotWritten", "reasonUnknown",
          "reasonUnreadableBackup", "restoreFailed"}},
        {"ImportPolicyChoice",
         {"importAlertTitle", "add", "addInfo", "fileEntries", "merge", "mergeInfo", "namedFileEntries", "replace",
          "replaceInfo"}},
        {"JournalFlow", {"journalTitle", "noSearchMatches"}},
        {"Onboarding",
         {"page1Title", "page2Title", "page3Title", "page4Title", "page5Title", "page6Title",
          "page1Text", "page2Text", "page3Text", "page4Text", "page5Text", "page6Text", "skip",
          "startUsingPurso"}},
        {"OthersFlow",
         {"aboutApp", "additionalSettings", "backupMailSuject", "batchChanges", "bugReport",
          "bugSubject", "canNotSendMailMessage", "categories", "categoryName", "export", "faq",
          "feedback", "feedbackSubject", "iCloud", "rateApp", "subcategories", "version",
          "vkGroup"}},
        {"Periods",
         {"allRecords", "allRecordsUntilNow", "custom", "customPeriodEnd", "customPeriodStart",
          "lastMonth", "lastWeek", "lastYear", "periodTitle", "thisMonth", "thisWeek", "thisYear",
          "today", "yesterday", "dateNotSet"}},
        {"PinCode",
         {"attention", "backspace", "codeAndConfirmationDoNotMatch", "confirmTitle", "faceID", "fingerprint",
          "invalidCode", "pleaseRememberThePassword", "setPinTitle", "touchID", "unlockTitle", "pinUnreadable",
          "tryAgainIn", "pinNotSetTitle", "pinNotRemovedTitle", "pinChangeFailedMessage"}},
        {"Plurals", {"records", "subcategories"}},
        {"RecordFlow",
         {"category", "date", "newRecordTitle", "note", "save", "subcategory", "tapToEnterAmount"}},
        {"ReportFlow",
         {"allCategories", "annual", "averageExpense", "averageIncome", "averageTotal", "averages",
          "byCategories", "byPeriods", "categories", "checkAllButtonTitle", "daily", "expenses",
          "income", "mOfNCategories", "monthly", "others", "period", "pieChart", "reportTitle",
          "total", "uncheckAllButtonTitle", "weekly", "missingCategories"}},
        {"Settings",
         {"amountFormat", "big", "calendar", "dateInput", "datePicker", "medium", "no",
          "noteFontSize", "off", "on", "password", "periodInput", "quickInput", "shakeToClear",
          "small", "yes"}},
        {"StartupProblem",
         {"backupDescription", "failedInUse", "failedNoBackup", "failedNotChecked", "failedOpen", "failedRestore",
          "failedSetAside", "failedSetAsideStranded", "meaningBusy", "meaningDamaged", "meaningNewerSchema",
          "meaningNoPermission", "meaningNotOurs", "meaningOther", "meaningUnusablePath", "noBackup", "quit",
          "reasonBackupEmpty", "reasonOutOfMemory", "restore", "restoreExplained", "restoring", "stillBusy", "title", "tryAgain"}},
        {"TabTitles", {"journal", "newRecord", "report", "settings"}},
        {"Window",
         {"keyboardShortcuts", "close", "inProgress", "day", "month", "year", "previousMonth", "nextMonth",
          "back", "menu", "done", "add", "action", "pageOfCount", "backspace", "hideKeypad", "signIncome",
          "signExpense", "tabs", "digitsEntered", "sectionWindow", "sectionLists", "sectionEntry",
          "sectionDateNoteName", "sectionIntroduction", "shortcutTabs", "shortcutNextTab", "shortcutNewEntry",
          "shortcutFind", "shortcutMoveFocus", "shortcutThisList", "shortcutQuit", "keysUpDown",
          "shortcutRows", "keysEnterSpace", "shortcutChooseRow", "keysTyping", "shortcutTyping",
          "shortcutDeleteRow", "keysRowMenu", "shortcutRowMenu", "shortcutLeaveList", "keysAltLeft",
          "shortcutTypeAmount", "shortcutOperations", "shortcutDeleteSymbol", "shortcutHideKeypad",
          "shortcutChangeSign", "shortcutSaveEntry", "shortcutShake", "keysLeftRight", "keysPageUpDown",
          "shortcutDay", "shortcutMonth", "keysMouseWheel", "shortcutWheel", "shortcutDoneDateName",
          "shortcutDoneNote", "shortcutPage", "shortcutStart", "fileDialogFileName", "fileDialogFilter"}},
        {"History",
         {"addEntry", "editEntry", "deleteEntry", "deleteDay", "deleteMonth", "createCategory", "renameCategory",
          "deleteCategory", "mergeCategories", "createSubcategory", "renameSubcategory", "deleteSubcategory",
          "batchChange", "importAdd", "importAddUnnamed", "importJoin", "importJoinUnnamed", "importReplace",
          "importReplaceUnnamed", "restore", "restoreUnnamed", "undone", "redone"}},
        {"Undo",
         {"undo", "redo", "history", "undoneMark", "atTime", "whenAndProgram", "noSteps", "historyUnreadable",
          "cannotUndo", "cannotRedo", "nothingToUndo", "nothingToRedo", "unknownStep", "alreadyUndone",
          "notUndone", "missingParent", "laterChangesUndo", "laterChangesRedo", "locked", "storeFailed",
          "undoTheseToo", "shortcutUndo", "shortcutRedo", "barName", "dismiss"}},
    };
    return tables;
}

// Flattens the catalogue into owned string pairs, so that "Common" with "ok" becomes ("Common",
// "ok"). The same key may stand under several tables, as "period" does, and stays distinct because
// the table is part of the pair. A pair listed twice by mistake counts once.
std::set<Pair> cataloguePairs() {
    std::set<Pair> pairs;
    for (const auto& [table, keys] : catalogue())
        for (const auto key : keys) pairs.emplace(std::string(table), std::string(key));
    return pairs;
}

// The pairs the resources hold for one language, as a set, so that neither their order nor a
// repetition affects the comparison with the catalogue. The language is passed in, and the current
// language plays no part.
std::set<Pair> heldPairs(std::string_view language) {
    // Kept in a named variable so that both iterators below belong to the same container.
    const auto pairs = purso::textPairs(language);
    return {pairs.begin(), pairs.end()};
}

// The languages that the loops below go through. The plural test does not use this list: its rows
// name their own language, so a language added here needs rows there as well.
const std::vector<std::string> kLanguages = {"en", "ru"};

// The current language is process-wide; put it back for the tests that run after ours.
class LanguageRestorer {
public:
    // Reads the language at construction, so a test must declare the restorer before its first
    // setCurrentLanguage, or the changed language would be the one put back.
    LanguageRestorer() : saved_(purso::currentLanguage()) {}
    // Runs however the test body is left, an exception included, so a failing test does not pass
    // its language on to the next one.
    ~LanguageRestorer() { purso::setCurrentLanguage(saved_); }
    // A copy would put the language back a second time at the end of its own scope, perhaps in the
    // middle of a test.
    LanguageRestorer(const LanguageRestorer&) = delete;
    LanguageRestorer& operator=(const LanguageRestorer&) = delete;

private:
    std::string saved_;
};

// Names the pairs in `left` that `right` lacks, one per line, so a failure says which keys.
std::string pairsMissingFrom(const std::set<Pair>& left, const std::set<Pair>& right) {
    // Stays empty when `right` holds all of `left`, which is what callers compare with. The lines
    // come in set order, by table and then by key. Pairs that only `right` has are not reported,
    // so a full comparison takes two calls with the arguments swapped.
    std::string missing;
    for (const auto& [table, key] : left)
        if (!right.contains({table, key})) missing += table + "/" + key + "\n";
    return missing;
}

// Equality is checked as two one-way differences, so a failure tells a text that is missing from
// one that the catalogue does not know. No restorer is needed, because the current language is
// never changed here.
TEST(TextTables, BothLanguagesHoldExactlyTheCataloguePairs) {
    const auto catalogued = cataloguePairs();
    for (const auto& language : kLanguages) {
        const auto held = heldPairs(language);
        // Comparing with an empty string, rather than testing a bool, makes the failure message
        // print the missing pairs themselves.
        EXPECT_EQ(pairsMissingFrom(catalogued, held), "") << language << " lacks these";
        EXPECT_EQ(pairsMissingFrom(held, catalogued), "") << language << " holds these unknown";
    }
}

// Goes through the real lookup, unlike the set comparison above, and so covers the path the
// application takes for a text in the current language.
TEST(TextTables, EveryCataloguePairHasItsOwnText) {
    const LanguageRestorer restorer;
    for (const auto& language : kLanguages) {
        purso::setCurrentLanguage(language);
        for (const auto& [table, key] : cataloguePairs()) {
            const std::string text = purso::localizedText(table, key);
            EXPECT_FALSE(text.empty()) << language << " " << table << "/" << key;
            // A lookup that finds nothing returns the key, so a text equal to its key cannot be
            // told from a missing one and fails. The comparison is case-sensitive: for the key
            // "ok" the text "OK" passes and "ok" does not.
            EXPECT_NE(text, key) << language << " " << table << "/" << key;
        }
    }
}

// The title line of an exported file joins these texts with commas and no quoting.
TEST(TextTables, ExchangeFileTitlesNeedNoQuoting) {
    const LanguageRestorer restorer;
    for (const auto& language : kLanguages) {
        purso::setCurrentLanguage(language);
        // The same five keys as the catalogue's CSVTitle entry. A column title added there must be
        // added here too, or its text goes unchecked.
        for (const auto key : {"sum", "category", "subcategory", "note", "date"}) {
            const std::string title = purso::localizedText("CSVTitle", key);
            // A comma inside a title would add a column: "Sum, total" would read as two. A line
            // break would end the title line early, and a double quote could be taken as the start
            // of a quoted field.
            EXPECT_EQ(title.find_first_of(",\"\r\n"), std::string::npos)
                << language << " CSVTitle/" << key << ": " << title;
        }
    }
}

// A pattern that does not parse comes back unformatted, so every value must show up in the
// result and no placeholder may be left over.
TEST(TextTables, TextsWithValuesPlaceEveryValue) {
    const LanguageRestorer restorer;
    // The values go into the pattern in argument order. `shown` lists the pieces the finished text
    // must contain, in the order they must appear, which is why a number is given there as its
    // digits.
    struct Case {
        std::string_view table;
        std::string_view key;
        std::vector<purso::TextValue> values;
        std::vector<std::string> shown;
    };
    // The sample values are chosen to be recognisable in the result: "5 xyz" is no phrase a
    // translation would contain by itself, and 3 and 17 share no digit, so neither can be found
    // inside the other. A translation that needs the values in another order would fail here.
    const std::vector<Case> cases = {
        {"ReportFlow", "mOfNCategories", {std::int64_t{3}, std::int64_t{17}}, {"3", "17"}},
        {"DeleteConfirmation", "containsNRecords", {std::string("5 xyz")}, {"5 xyz"}},
        {"DeleteConfirmation", "areYouSureYouWantDelete", {std::string("5 xyz")}, {"5 xyz"}},
        {"DeleteConfirmation", "deleteEmptyCategory", {std::string("Food")}, {"Food"}},
        {"DeleteConfirmation", "deleteEmptySubcategory", {std::string("Bakery")}, {"Bakery"}},
        {"OthersFlow", "version", {std::string("2.10.4")}, {"2.10.4"}},
        {"ICloud", "deleteBackupMessage", {std::string("5 May"), std::string("Pad"), std::string("3 xyz")},
         {"5 May", "Pad", "3 xyz"}},
        {"Export", "saveFailedMessage", {std::string("/media/x.csv"), std::string("Disk full")},
         {"/media/x.csv", "Disk full"}},
        {"Export", "replaceMessage", {std::string("/home/a/March.csv")}, {"/home/a/March.csv"}},
        {"PinCode", "pinUnreadable", {std::string("/d/credentials.json")}, {"/d/credentials.json"}},
        {"PinCode", "tryAgainIn", {std::string("4:59")}, {"4:59"}},
        {"PinCode", "pinChangeFailedMessage", {std::string("Disk full")}, {"Disk full"}},
    };
    for (const auto& language : kLanguages) {
        purso::setCurrentLanguage(language);
        for (const auto& c : cases) {
            const std::string text = purso::localizedFormat(c.table, c.key, c.values);
            // Called only when a check fails, since gtest evaluates the streamed message just for
            // a failure. It captures by reference and so must not outlive this pass of the loop.
            const auto where = [&] { return language + " " + std::string(c.table) + "/" +
                                            std::string(c.key) + ": " + text; };
            // The whole result is searched, inserted values included, so the samples above must
            // not contain any of these four characters. It also means that these texts cannot use
            // a straight apostrophe of their own.
            EXPECT_EQ(text.find_first_of("{}#'"), std::string::npos) << where();
            std::size_t from = 0;
            for (const auto& value : c.shown) {
                // The search starts after the previous value, which checks order as well as
                // presence. For a text like "3 of 17", "3" is found at 0, `from` becomes 1, and
                // "17" is then found at 5.
                const auto at = text.find(value, from);
                EXPECT_NE(at, std::string::npos) << value << " missing or out of order in " << where();
                // After a miss `from` stays where it was, so the remaining values are still looked
                // for. Adding the length to npos would wrap round to a small, meaningless
                // position.
                if (at != std::string::npos) from = at + value.size();
            }
        }
    }
}

// Compares whole phrases, so the number, the word form and the spacing between them are all fixed.
// A change of wording in the Plurals table has to be repeated in the rows below.
TEST(TextTables, CountedPhrasesFollowEachLanguagesPluralRules) {
    const LanguageRestorer restorer;
    struct Case {
        std::string_view language;
        std::string_view key;
        std::int64_t count;
        std::string_view expected;
    };
    // The counts are picked at the edges of the rules. English has one form for 1 and another for
    // the rest, 21 included. Russian goes by the last digits: 1 and 21 share a form, 2 and 22
    // share another, and 0, 5 and 11 take a third. 11 matters most, because it ends in 1 but does
    // not follow 1.
    const std::vector<Case> cases = {
        {"en", "records", 0, "0 entries"},
        {"en", "records", 1, "1 entry"},
        {"en", "records", 2, "2 entries"},
        {"en", "records", 5, "5 entries"},
        {"en", "records", 11, "11 entries"},
        {"en", "records", 21, "21 entries"},
        {"en", "records", 22, "22 entries"},
        {"en", "subcategories", 0, "0 subcategories"},
        {"en", "subcategories", 1, "1 subcategory"},
        {"en", "subcategories", 21, "21 subcategories"},
        {"ru", "records", 0, "0 записей"},
        {"ru", "records", 1, "1 запись"},
        {"ru", "records", 2, "2 записи"},
        {"ru", "records", 5, "5 записей"},
        {"ru", "records", 11, "11 записей"},
        {"ru", "records", 21, "21 запись"},
        {"ru", "records", 22, "22 записи"},
        {"ru", "subcategories", 0, "0 подкатегорий"},
        {"ru", "subcategories", 1, "1 подкатегория"},
        {"ru", "subcategories", 2, "2 подкатегории"},
        {"ru", "subcategories", 5, "5 подкатегорий"},
        {"ru", "subcategories", 11, "11 подкатегорий"},
        {"ru", "subcategories", 21, "21 подкатегория"},
        {"ru", "subcategories", 22, "22 подкатегории"},
    };
    for (const auto& c : cases) {
        // Set again for each row, because the rows carry their own language and one list covers
        // both.
        purso::setCurrentLanguage(c.language);
        EXPECT_EQ(purso::localizedFormat("Plurals", c.key, {c.count}), c.expected)
            << c.language << " " << c.key << " " << c.count;
    }
}

}  // namespace
