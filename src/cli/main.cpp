// purso-cli: the journal from a terminal, over the same container, controller and services as
// the window.
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <new>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "storage/MakeMainContext.h"
#include "text/LocalizedText.h"

namespace {

using namespace purso::cli;

// The period options of a command: a named period, or a custom one of whole days.
void addPeriodOptions(CLI::App& command, SelectionArguments& selection) {
    auto* period = command.add_option("--period", selection.period,
                                      "a named period: " + fmt::format("{}", fmt::join(periodNames(), ", ")));
    auto* from = command.add_option("--from", selection.from, "first day of a custom period (YYYY-MM-DD)");
    auto* to = command.add_option("--to", selection.to, "last day of a custom period (YYYY-MM-DD)");
    from->needs(to);
    to->needs(from);
    period->excludes(from);
    period->excludes(to);
}

// The period and category options of a command; gives the category option.
CLI::Option* addSelectionOptions(CLI::App& command, SelectionArguments& selection) {
    addPeriodOptions(command, selection);
    return command.add_option("--category", selection.categories, "only this category (repeat for more)");
}

// Every failure a command did not report itself ends here, as one message and exit code 1.
int runCommand(const std::function<int()>& run) {
    try {
        return run ? run() : 0;
    } catch (const purso::FatalStartupError& error) {
        return fail(kFailure, startupFailureMessage(error));
    } catch (const std::bad_alloc&) {
        return fail(kFailure, "out of memory");
    } catch (const std::exception& error) {
        return fail(kFailure, error.what());
    } catch (...) {
        return fail(kFailure, "an unexpected error");
    }
}

// Output that never reached its file (a full disk, a closed pipe, /dev/full) is a failure, also
// when the command itself succeeded; only the first failure is reported.
int finishStandardOutput(int exitCode) {
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int flushError = errno;
    const bool closed = std::fclose(stdout) == 0;
    const int closeError = errno;
    if (exitCode != 0 || (flushed && closed)) return exitCode;
    return fail(kFailure, fmt::format("the standard output could not be written: {}",
                                      std::strerror(flushed ? closeError : flushError)));
}

}  // namespace

int main(int argc, char** argv) {
    Session session;
    std::function<int()> run;

    CLI::App app{"Purso, the money journal, from the command line"};
    app.set_version_flag("--version", purso::applicationVersion());
    app.footer("purso-cli does not ask for the window's PIN: it is the owner's own tool, run on the owner's "
               "account, and reads the journal as that account's files allow.");
    app.require_subcommand(1);
    // Global options are taken after a subcommand too ("report categories --json"); subcommands
    // made below inherit this.
    app.fallthrough();
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "the data folder (default: $PURSO_DATA_DIR, else ~/.local/share/purso)");
    app.add_flag("--json", session.json, "print JSON for scripts (see docs/cli-json.md)");

    AddArguments add;
    auto* addCmd = app.add_subcommand("add", "add an entry: a bare amount is an expense, \"+12.50\" income");
    addCmd->add_option("AMOUNT", add.amount, "the amount, e.g. 12.50, +1200, 3*4.5")->required();
    addCmd->add_option("CATEGORY", add.category, "the category, found by exact name or created")->required();
    addCmd->add_option("--sub", add.subcategory, "the subcategory, found by exact name or created");
    addCmd->add_option("--note", add.note, "a note");
    addCmd->add_option("--date", add.date, "\"YYYY-MM-DD[ HH:MM[:SS]]\" (default: now)");
    addCmd->callback([&] { run = [&] { return addCommand(session, add); }; });

    JournalArguments journal;
    auto* journalCmd = app.add_subcommand("journal", "the months; the days of a month; the entries of a day");
    journalCmd->add_option("MONTH", journal.month, "YYYY-MM");
    journalCmd->add_option("DAY", journal.day, "day of the month");
    journalCmd->callback([&] { run = [&] { return journalCommand(session, journal); }; });

    std::string searchText;
    auto* searchCmd = app.add_subcommand("search", "entries whose note holds the text or whose amount it is");
    searchCmd->add_option("TEXT", searchText, "note text or amount")->required();
    searchCmd->callback([&] { run = [&] { return searchCommand(session, searchText); }; });

    std::optional<std::string> categoryName;
    auto* categoriesCmd = app.add_subcommand("categories", "the categories, or the subcategories of one");
    categoriesCmd->add_option("CATEGORY", categoryName, "a category's exact name");
    // categories add|rename|delete|merge change them; the parent's callback runs after theirs.
    CategoryEditArguments categoryEdit;
    const auto categoryEditCommand = [&](const char* action, const char* description) {
        auto* sub = categoriesCmd->add_subcommand(action, description);
        sub->add_option("CATEGORY", categoryEdit.category, "the category's exact name")->required();
        sub->callback([&, action] {
            categoryEdit.action = action;
            run = [&] { return purso::cli::categoryEditCommand(session, categoryEdit); };
        });
        return sub;
    };
    auto* categoryAdd = categoryEditCommand("add", "add a category, or with --sub a subcategory of it");
    categoryAdd->add_option("--sub", categoryEdit.subcategory, "the subcategory to add");
    auto* categoryRename = categoryEditCommand("rename", "rename a category, or with --sub its subcategory");
    categoryRename->add_option("NEW_NAME", categoryEdit.other, "the new name")->required();
    categoryRename->add_option("--sub", categoryEdit.subcategory, "the subcategory to rename");
    auto* categoryDelete = categoryEditCommand(
        "delete", "delete a category with its subcategories, or with --sub a subcategory; refused while it has "
                  "entries unless --with-entries");
    categoryDelete->add_option("--sub", categoryEdit.subcategory, "the subcategory to delete");
    categoryDelete->add_flag("--with-entries", categoryEdit.withEntries, "delete its entries too");
    auto* categoryMerge = categoryEditCommand(
        "merge", "move every entry of CATEGORY into INTO and delete CATEGORY, in one step; its subcategories "
                 "join INTO's of the same name");
    categoryMerge->add_option("INTO", categoryEdit.other, "the category that stays")->required();
    categoriesCmd->callback([&] {
        if (categoriesCmd->get_subcommands().empty()) run = [&] { return categoriesCommand(session, categoryName); };
    });

    EntryArguments entry;
    auto* entryCmd = app.add_subcommand("entry", "one entry by the identifier that --json lists print");
    entryCmd->require_subcommand(1);
    for (const char* action : {"show", "edit", "delete"}) {
        auto* sub = entryCmd->add_subcommand(action, fmt::format("{} the entry", action));
        sub->add_option("ID", entry.id, "the entry's identifier")->required();
        sub->callback([&, action] {
            entry.action = action;
            run = [&] { return entryCommand(session, entry); };
        });
        if (std::string_view(action) != "edit") continue;
        sub->add_option("--amount", entry.amount, "the new amount: a bare amount is an expense, \"+12.50\" income");
        sub->add_option("--category", entry.category, "another category (exact name); it leaves the subcategory");
        auto* subcategory = sub->add_option("--subcategory", entry.subcategory, "a subcategory of its category");
        sub->add_flag("--without-subcategory", entry.withoutSubcategory, "no subcategory")->excludes(subcategory);
        sub->add_option("--note", entry.note, "the new note (\"\" removes it)");
        sub->add_option("--date", entry.date, "\"YYYY-MM-DD[ HH:MM[:SS]]\"");
    }

    ReportArguments report;
    auto* reportCmd = app.add_subcommand(
        "report",
        "statistics; without --period/--from/--category the report's saved choices apply ('report choose' sets them)");
    reportCmd->require_subcommand(1);
    ReportChoiceArguments choice;
    auto* chooseCmd = reportCmd->add_subcommand(
        "choose", "store the report's period and category filter, as the window does; without options, show them");
    auto* chosenCategories = addSelectionOptions(*chooseCmd, choice.selection);
    chooseCmd->add_flag("--all-categories", choice.allCategories, "no category filter: every category")
        ->excludes(chosenCategories);
    chooseCmd->callback([&] { run = [&] { return reportChooseCommand(session, choice); }; });
    for (const char* kind : {"summary", "categories", "subcategories", "months", "days", "averages"}) {
        auto* sub = reportCmd->add_subcommand(kind, fmt::format("the report {}", kind));
        if (std::string_view(kind) == "subcategories")
            sub->add_option("CATEGORY", report.category, "a category's exact name")->required();
        if (std::string_view(kind) == "days") sub->add_option("MONTH", report.month, "YYYY-MM")->required();
        addSelectionOptions(*sub, report.selection);
        sub->add_option("--format", report.format, "text (the default), json (as --json) or csv for spreadsheets")
            ->check(CLI::IsMember({"text", "json", "csv"}));
        sub->callback([&, kind] {
            report.kind = kind;
            run = [&] { return reportCommand(session, report); };
        });
    }

    SelectionArguments exportSelection;
    std::optional<std::string> exportOutput;
    auto* exportCmd = app.add_subcommand("export", "write the exchange file (to stdout unless -o)");
    addSelectionOptions(*exportCmd, exportSelection);
    exportCmd->add_option("-o,--output", exportOutput, "the file to write");
    ExportFormatArguments exportFormat;
    exportCmd->add_option("--format", exportFormat.format, "exchange (the default), ledger, hledger or beancount")
        ->check(CLI::IsMember({"exchange", "ledger", "hledger", "beancount"}));
    exportCmd->add_option("--account", exportFormat.account,
                          "ledger, hledger, beancount: the asset account (default Assets:Purso)");
    exportCmd->add_option("--commodity", exportFormat.commodity,
                          "ledger, hledger, beancount: the commodity of the amounts (default: the amount format's "
                          "currency)");
    exportCmd->callback(
        [&] { run = [&] { return exportCommand(session, exportSelection, exportOutput, exportFormat); }; });

    BatchArguments batch;
    auto* batchCmd = app.add_subcommand(
        "batch", "move the entries of a category (narrowed by subcategory, note and period) to another one");
    batchCmd->add_option("--category", batch.category, "the entries of this category (exact name)")->required();
    auto* batchSubcategory =
        batchCmd->add_option("--subcategory", batch.subcategory, "only those of this subcategory of it");
    batchCmd->add_flag("--without-subcategory", batch.withoutSubcategory, "only those without a subcategory")
        ->excludes(batchSubcategory);
    batchCmd->add_option("--note", batch.note, "only those whose note holds this text (any case and accents)");
    addPeriodOptions(*batchCmd, batch.period);
    batchCmd->add_option("--to-category", batch.toCategory, "the category they move to (exact name)");
    batchCmd->add_option("--to-subcategory", batch.toSubcategory,
                         "the subcategory of it they take; without it they lose their subcategory");
    batchCmd->add_flag("--dry-run", batch.dryRun, "only count the entries (with --json: list them)");
    batchCmd->callback([&] { run = [&] { return batchCommand(session, batch); }; });

    std::string importFile, importPolicy;
    bool importStrict = false;
    auto* importCmd = app.add_subcommand("import", "read an exchange file (\"-\" for stdin)");
    importCmd->add_option("FILE", importFile, "the file, or - for stdin")->required();
    importCmd->add_option("--policy", importPolicy, "add, replace or join")->required();
    importCmd->add_flag("--strict", importStrict, "refuse the whole file if any line is not an entry");
    importCmd->callback([&] { run = [&] { return importCommand(session, importFile, importPolicy, importStrict); }; });

    auto* backupCmd = app.add_subcommand("backup", "backups in the cloud folder ($PURSO_CLOUD_DIR)");
    backupCmd->require_subcommand(1);
    backupCmd->add_subcommand("list", "the backups, newest first")->callback([&] {
        run = [&] { return backupListCommand(session); };
    });
    backupCmd->add_subcommand("now", "back up every entry now")->callback([&] {
        run = [&] { return backupNowCommand(session); };
    });
    std::string backupName, backupPolicy;
    bool restoreStrict = false;
    auto* restoreCmd = backupCmd->add_subcommand("restore", "import a backup");
    restoreCmd->add_option("NAME", backupName, "the backup's name as listed")->required();
    restoreCmd->add_option("--policy", backupPolicy, "add, replace or join")->required();
    restoreCmd->add_flag("--strict", restoreStrict, "refuse the whole backup if any line is not an entry");
    restoreCmd->callback(
        [&] { run = [&] { return backupRestoreCommand(session, backupName, backupPolicy, restoreStrict); }; });
    backupCmd->add_subcommand("auto", "run the automatic backup if it is due")->callback([&] {
        run = [&] { return backupAutoCommand(session); };
    });
    std::string deleteName;
    auto* deleteCmd = backupCmd->add_subcommand("delete", "delete a backup");
    deleteCmd->add_option("NAME", deleteName, "the backup's name exactly as listed")->required();
    deleteCmd->callback([&] { run = [&] { return backupDeleteCommand(session, deleteName); }; });

    std::optional<std::string> recoverName;
    auto* recoverCmd = app.add_subcommand(
        "recover", "keep a journal that cannot be opened aside and restore a backup into a new one");
    recoverCmd->add_option("NAME", recoverName, "the backup's name as the backup folder lists it (default: the newest)");
    recoverCmd->callback([&] { run = [&] { return recoverCommand(session, recoverName); }; });

    HistoryArguments historyArguments;
    auto* historyCmd = app.add_subcommand("history", "the journal's kept steps, newest first, each with its id");
    historyCmd->add_option("--limit", historyArguments.limit, "only the N newest steps");
    historyCmd->callback([&] { run = [&] { return historyCommand(session, historyArguments); }; });
    UndoArguments undo;
    auto* undoCmd = app.add_subcommand("undo", "take back the latest step not undone, or the step --step names");
    undoCmd->add_option("--step", undo.step, "the step's id as `history` lists it");
    undoCmd->add_flag("--with-later", undo.withLater, "first take back the later steps that changed it again");
    undoCmd->add_flag("--dry-run", undo.dryRun, "only say what would be undone");
    undoCmd->callback([&] { run = [&] { return undoCommand(session, undo, true); }; });
    auto* redoCmd = app.add_subcommand("redo", "reapply the step undone last, or the step --step names");
    redoCmd->add_option("--step", undo.step, "the step's id as `history` lists it");
    redoCmd->add_flag("--dry-run", undo.dryRun, "only say what would be redone");
    redoCmd->callback([&] { run = [&] { return undoCommand(session, undo, false); }; });

    SettingsArguments settings;
    auto* settingsCmd = app.add_subcommand("settings", "the settings screen's preferences; alone or 'list': all");
    settingsCmd->require_subcommand(0, 1);
    settingsCmd->footer(settingsHelpFooter());
    settingsCmd->add_subcommand("list", "every setting with its value");
    settingsCmd->add_subcommand("get", "one setting's value")->add_option("NAME", settings.name)->required();
    auto* settingsSetCmd = settingsCmd->add_subcommand("set", "store a value, as taps on the screen's row would");
    settingsSetCmd->add_option("NAME", settings.name)->required();
    settingsSetCmd->add_option("VALUE", settings.value)->required();
    settingsCmd->callback([&] { run = [&] { return settingsCommand(session, settings); }; });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : kUsageError;
    }
    if (!dataDir.empty()) ::setenv("PURSO_DATA_DIR", dataDir.c_str(), 1);
    return finishStandardOutput(runCommand(run));
}
