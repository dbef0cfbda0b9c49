#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/Session.h"

namespace purso {
class FatalStartupError;
}

namespace purso::cli {

// Each command returns the process's exit code; bad input is reported on the standard error.

struct AddArguments {
    std::string amount;
    std::string category;
    std::optional<std::string> subcategory;
    std::optional<std::string> note;
    std::optional<std::string> date;
};
int addCommand(Session& session, const AddArguments& arguments);

struct JournalArguments {
    std::optional<std::string> month;  // YYYY-MM
    std::optional<int> day;
};
int journalCommand(Session& session, const JournalArguments& arguments);

int searchCommand(Session& session, const std::string& text);

int categoriesCommand(Session& session, const std::optional<std::string>& category);

// The category editing screens' changes. `action`: "add" (a category, or with `subcategory` a
// subcategory of it), "rename" (the category, or its subcategory, to `other`), "delete" (the
// category with its subcategories, or its subcategory; entries only with `withEntries`), "merge"
// (every entry of the category into the category `other`, then the category deleted, in one
// transaction). Names are found under canonical equivalence; a name that is missing, taken or
// empty is a usage error and changes nothing.
struct CategoryEditArguments {
    std::string action;
    std::string category;
    std::optional<std::string> subcategory;
    std::optional<std::string> other;
    bool withEntries = false;
};
int categoryEditCommand(Session& session, const CategoryEditArguments& arguments);

// One entry by the identifier `journal`, `search` and `batch --dry-run` print with --json.
// `action`: "show", "edit" (what is given changes; a new category without a subcategory leaves
// the entry without one) or "delete". A bad identifier, name or value is a usage error and
// changes nothing.
struct EntryArguments {
    std::string action;
    std::string id;
    std::optional<std::string> amount;
    std::optional<std::string> category;
    std::optional<std::string> subcategory;
    bool withoutSubcategory = false;
    std::optional<std::string> note;
    std::optional<std::string> date;
};
int entryCommand(Session& session, const EntryArguments& arguments);

// Which entries a report or an export covers; what is not given comes from the saved choice.
struct SelectionArguments {
    std::optional<std::string> period;
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::vector<std::string> categories;
};

struct ReportArguments {
    std::string kind;                     // summary, categories, subcategories, months, days, averages
    std::optional<std::string> category;  // for subcategories
    std::optional<std::string> month;     // for days
    SelectionArguments selection;
    std::optional<std::string> format;    // text, json (as --json) or csv: one table for spreadsheets
};
int reportCommand(Session& session, const ReportArguments& arguments);

// What `report choose` stores as the report's saved choices, as the window's period and category
// filter screens do: a period (named, or --from/--to as whole days), category names (exact,
// each one in the journal), or no category filter. Nothing given: the stored choices are shown.
struct ReportChoiceArguments {
    SelectionArguments selection;
    bool allCategories = false;
};
int reportChooseCommand(Session& session, const ReportChoiceArguments& arguments);

// The batch change: the entries of a category (exact name), narrowed by a subcategory of it (or
// to those without one: `withoutSubcategory`), a note text (ignoring case and diacritics; white space alone narrows nothing) and a period, moved
// to another category and, when given, one of its subcategories (else they lose theirs), all in
// one store transaction. `dryRun` only counts them. A name the journal does not hold is an error.
struct BatchArguments {
    std::string category;
    std::optional<std::string> subcategory;
    bool withoutSubcategory = false;
    std::optional<std::string> note;
    SelectionArguments period;  // its period options only; no period: entries of every date
    std::optional<std::string> toCategory;
    std::optional<std::string> toSubcategory;
    bool dryRun = false;
};
int batchCommand(Session& session, const BatchArguments& arguments);

// What an export writes: the exchange file, or a ledger, hledger or beancount journal of the
// entries against an asset account (`account`) in a commodity (`commodity`; by default the
// currency of the amount format, see the README).
struct ExportFormatArguments {
    std::string format = "exchange";
    std::optional<std::string> account;
    std::optional<std::string> commodity;
};
int exportCommand(Session& session, const SelectionArguments& selection, const std::optional<std::string>& output,
                  const ExportFormatArguments& format = {});
// `strict`: any line that is not an entry refuses the whole file.
int importCommand(Session& session, const std::string& file, const std::string& policy, bool strict);

int backupListCommand(Session& session);
int backupNowCommand(Session& session);
int backupRestoreCommand(Session& session, const std::string& name, const std::string& policy, bool strict);
int backupAutoCommand(Session& session);
// Deletes the backup of that name, exactly as `backup list` shows it.
int backupDeleteCommand(Session& session, const std::string& name);

// A journal that cannot be opened: kept aside under a stamped name with its log files, a new one
// made and the backup of that name (the newest when none is named) restored into it. Refused when
// the journal opens, when another program has it open, or without a backup.
int recoverCommand(Session& session, const std::optional<std::string>& backupName);
// What a start-up failure says on the command line: the store's own message, and for a journal
// that cannot be opened, the way on (`recover` and the backup it would restore, or that there is
// none; for a busy journal, to try again).
std::string startupFailureMessage(const FatalStartupError& error);

// The journal's history, newest first: every kept step, or the `limit` newest.
struct HistoryArguments {
    std::optional<std::string> limit;
};
int historyCommand(Session& session, const HistoryArguments& arguments);

// Takes back (`isUndo`) or reapplies one step: the one named by its history identifier, else the
// latest step not undone (undo) or the step undone last (redo). `withLater` (undo only) takes back
// the later steps that changed the same things first; `dryRun` says what would be done and
// changes nothing. A refusal of the store is exit code 1 with its reason; a bad identifier, 2.
struct UndoArguments {
    std::optional<std::string> step;
    bool withLater = false;
    bool dryRun = false;
};
int undoCommand(Session& session, const UndoArguments& arguments, bool isUndo);

// The settings screen's preferences by name: all of them (no name), one (a name), or storing a
// value the screen offers for it (a name and a value), as taps on its row would.
struct SettingsArguments {
    std::optional<std::string> name;
    std::optional<std::string> value;
};
int settingsCommand(Session& session, const SettingsArguments& arguments);
// The names and their values, for the command's help.
std::string settingsHelpFooter();

}  // namespace purso::cli
