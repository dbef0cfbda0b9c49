// history, undo and redo on a small journal: each kind of change the command line makes is taken
// back to exactly the journal before it (entries, their identifiers, categories) and reapplied to
// exactly the journal after it, each run of purso-cli a process of its own.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "cli/CliRunner.h"

namespace purso::testing {
namespace {

using nlohmann::json;

// Food: a bakery entry with a note, a lunch, one without subcategory; Transport: a bus ride and
// an empty Bakery; Gifts: no entries.
void addJournal(const CliRunner& cli) {
    // The fixed texts further down count on these runs: Food has three entries, Transport one.
    // Transport gets a Bakery of its own so that a merge into Food meets a subcategory name that
    // both sides have, and it stays without entries.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"add", "12.50", "Food", "--sub", "Bakery", "--note", "Croissants", "--date", "2024-03-05 10:00"},
             {"add", "8", "Food", "--sub", "Lunch", "--date", "2024-04-20 12:30"},
             {"add", "30", "Food", "--date", "2024-03-10 19:00"},
             {"add", "+1200", "Salary", "--date", "2024-04-01 09:00"},
             {"add", "2.75", "Transport", "--sub", "Bus", "--date", "2024-04-02 08:15"},
             {"categories", "add", "Transport", "--sub", "Bakery"},
             {"categories", "add", "Gifts"},
         })
        cli.ok(args);
}

// The whole journal as the command line sees it: the exchange file of every entry, every
// category with its subcategories, and every entry by its identifier.
struct Journal {
    // Shows the entries' values as a user would get them, but no identifiers and nothing of a
    // category that has no entry. The two maps below cover those.
    std::string exported;
    // Keyed by category name. A category without subcategories is still a key with an empty set,
    // so losing or leaving behind an empty category makes two journals differ.
    std::map<std::string, std::set<std::string>> categories;
    // Keyed by identifier, so an entry that came back with equal values under a new identifier
    // counts as a difference.
    std::map<std::string, json> entries;
    // Compares every member in turn. A member added to the struct joins the comparison by itself,
    // but has to be added to PrintTo by hand.
    friend bool operator==(const Journal&, const Journal&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Journal. Without it a failed EXPECT_EQ would not show the two journals in readable form.
void PrintTo(const Journal& journal, std::ostream* out) {
    *out << journal.exported << "\ncategories:";
    for (const auto& [name, subcategories] : journal.categories) {
        *out << " " << name << "{";
        for (const auto& sub : subcategories) *out << sub << ";";
        *out << "}";
    }
    for (const auto& [id, entry] : journal.entries) *out << "\n" << entry.dump();
}

// Takes two runs of the program and two more for each category. Every one of them only reads, the
// batch because of --dry-run, so a snapshot can be taken between any two steps of a test without
// adding to the history.
Journal journal(const CliRunner& cli) {
    Journal result;
    result.exported = cli.ok({"export", "--period", "all"}).out;
    for (const auto& category : cli.ok({"--json", "categories"}).json()) {
        const auto name = category["name"].get<std::string>();
        // The lookup creates the key even when the loop below finds no subcategory, which is how
        // an empty category such as Gifts gets into the comparison.
        auto& subcategories = result.categories[name];
        for (const auto& sub : cli.ok({"--json", "categories", name}).json())
            subcategories.insert(sub["name"].get<std::string>());
        // Held here: a loop over a part of the temporary would outlive it.
        const json taken = cli.ok({"--json", "batch", "--dry-run", "--category", name}).json();
        // The batch selects by category, so the entries are gathered category by category. An
        // empty category adds none here.
        for (const auto& entry : taken["entries"]) result.entries[entry["id"].get<std::string>()] = entry;
    }
    return result;
}

// An hour of the day, wrapped into 00..23, as times print it.
std::string hourText(int hour) { return fmt::format("{:02}", ((hour % 24) + 24) % 24); }

// The steps come newest first, so at(0) is the step of the change made last.
json history(const CliRunner& cli) { return cli.ok({"--json", "history"}).json(); }

// Takes the first hit, so the searched text has to fit one entry alone, as the note Croissants
// does. With no hit, at(0) throws and the test fails there instead of going on with an empty
// identifier.
std::string entryId(const CliRunner& cli, const std::string& searched) {
    return cli.ok({"--json", "search", searched}).json().at(0)["id"].get<std::string>();
}

// An exchange file of two entries (one of them equal to the journal's bakery entry), written
// into the test's folder by another journal's export.
std::filesystem::path exchangeFile(const CliRunner& cli) {
    // A runner of its own keeps these two adds out of the tested journal and out of its history,
    // where they would push the step under test away from the front.
    CliRunner other;
    // The same values as the first entry of addJournal. A join therefore finds one new entry in
    // this file, while an add takes both.
    other.ok({"add", "12.50", "Food", "--sub", "Bakery", "--note", "Croissants", "--date", "2024-03-05 10:00"});
    other.ok({"add", "4.20", "Books", "--sub", "Comics", "--date", "2024-05-01 18:00"});
    // The file name matters: the import steps are described with it, as in "Added april.csv: 2
    // entries".
    const auto file = cli.root() / "april.csv";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before its path is handed out. Binary mode keeps the exported bytes as they are.
    std::ofstream(file, std::ios::binary) << other.ok({"export", "--period", "all"}).out;
    return file;
}

TEST(HistoryCli, EachChangeIsUndoneToTheJournalBeforeItAndRedoneToTheJournalAfterIt) {
    using Arguments = std::function<std::vector<std::string>(const CliRunner&)>;
    // Turns a plain argument list into the function a Case holds. The inner lambda captures its
    // own copy, since the parameter is gone by the time the case runs.
    const auto fixed = [](std::vector<std::string> args) { return [args](const CliRunner&) { return args; }; };
    struct Case {
        std::string name;
        // A function and not a list, because some arguments, such as an entry's identifier or a
        // file's path, exist only once the case's journal does. It is called after the first
        // snapshot, so it must not change the journal itself.
        Arguments change;
        std::string kind;         // the step's kind in the history
        // Left empty where the wording is not pinned down. The check against it is then skipped,
        // but undo and redo still have to repeat whatever the history says.
        std::string description;  // what `history` says it did
    };
    // An amount without a sign is an expense, hence "Added -5" for the argument 5. The cases with
    // new names make the entry and its category in one step, so one undo has to take back both.
    const std::vector<Case> cases = {
        {"add", fixed({"add", "5", "Food", "--sub", "Bakery", "--date", "2024-04-03 08:00"}), "addEntry",
         "Added -5, Food: Bakery"},
        {"add with new names", fixed({"add", "5", "Books", "--sub", "Comics"}), "addEntry",
         "Added -5, Books: Comics"},
        {"entry edit",
         [](const CliRunner& cli) {
             // Changes amount, category, subcategory and note in a single step. The empty note
             // clears the text, so undo has to bring Croissants back.
             return std::vector<std::string>{"entry", "edit", entryId(cli, "Croissants"), "--amount", "14",
                                             "--category", "Transport", "--subcategory", "Bus", "--note", ""};
         },
         "editEntry", ""},
        {"entry delete",
         [](const CliRunner& cli) { return std::vector<std::string>{"entry", "delete", entryId(cli, "Croissants")}; },
         "deleteEntry", "Deleted -12.50, Food: Bakery"},
        {"category add", fixed({"categories", "add", "Books"}), "createCategory", "Added the category Books"},
        {"subcategory add", fixed({"categories", "add", "Food", "--sub", "Snacks"}), "createSubcategory",
         "Added the subcategory Food: Snacks"},
        {"category rename", fixed({"categories", "rename", "Food", "Meals"}), "renameCategory",
         "Renamed Food to Meals"},
        {"subcategory rename", fixed({"categories", "rename", "Food", "Cakes", "--sub", "Bakery"}),
         "renameSubcategory", "Renamed Bakery to Cakes"},
        {"empty category delete", fixed({"categories", "delete", "Gifts"}), "deleteCategory", ""},
        {"category delete with entries", fixed({"categories", "delete", "Food", "--with-entries"}), "deleteCategory",
         "Deleted Food with 3 entries"},
        {"subcategory delete with entries",
         fixed({"categories", "delete", "Food", "--sub", "Bakery", "--with-entries"}), "deleteSubcategory", ""},
        {"category merge", fixed({"categories", "merge", "Transport", "Food"}), "mergeCategories",
         "Merged Transport into Food: 1 entry"},
        {"batch", fixed({"batch", "--category", "Food", "--to-category", "Transport", "--to-subcategory", "Bus"}),
         "batchChange", "Moved 3 entries to Transport: Bus"},
        {"import add",
         [](const CliRunner& cli) {
             // The add policy takes the file's bakery entry although the journal holds an equal
             // one, so the step counts 2 entries.
             return std::vector<std::string>{"import", exchangeFile(cli).string(), "--policy", "add"};
         },
         "importAdd", "Added april.csv: 2 entries"},
        {"import join",
         [](const CliRunner& cli) {
             // The join policy leaves out the entry the journal already has: two in the file, one
             // of them equal, gives "1 new entry".
             return std::vector<std::string>{"import", exchangeFile(cli).string(), "--policy", "join"};
         },
         "importJoin", "Joined april.csv: 1 new entry"},
        {"import replace",
         [](const CliRunner& cli) {
             // Everything in the journal goes and the file's two entries come in. Undo has to
             // restore the five old entries under their old identifiers, and the empty categories
             // with them.
             return std::vector<std::string>{"import", exchangeFile(cli).string(), "--policy", "replace"};
         },
         "importReplace", "Replaced the journal with april.csv: 2 entries"},
        {"backup restore",
         [](const CliRunner& cli) {
             // Another journal's backup, put in this one's backup folder.
             CliRunner other;
             other.ok({"add", "4.20", "Books", "--sub", "Comics", "--date", "2024-05-01 18:00"});
             // The command prints the backup's name and a line break. The break is cut off next,
             // as it is not part of the file name.
             auto name = other.ok({"backup", "now"}).out;
             name.pop_back();
             // Comes before the copy because copy_file creates no folders: this journal's backup
             // folder has to exist by then.
             cli.ok({"backup", "list"});
             std::filesystem::copy_file(other.cloudDocuments() / name, cli.cloudDocuments() / name);
             return std::vector<std::string>{"backup", "restore", name, "--policy", "replace"};
         },
         "restore", ""},
    };
    // A new runner for each case, so that at(0) is that case's step and no case builds on what an
    // earlier one left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliRunner cli;
        addJournal(cli);
        const auto before = journal(cli);
        // The arguments are built first and the change runs after them, as the one run here meant
        // to alter this journal.
        cli.ok(c.change(cli));
        const auto after = journal(cli);
        // Were the change to do nothing, the comparisons after undo and redo would hold without
        // proving anything, so the case stops here.
        ASSERT_NE(before, after);

        // Kept from before the undo. Its description is what the messages of undo and redo are
        // compared with below.
        const auto step = history(cli).at(0);
        EXPECT_EQ(step["kind"], c.kind);
        if (!c.description.empty()) {
            EXPECT_EQ(step["description"], c.description);
        }
        EXPECT_EQ(step["undone"], false);

        const auto undone = cli.ok({"undo"});
        EXPECT_EQ(undone.out, "Undone: " + step["description"].get<std::string>() + "\n");
        EXPECT_EQ(journal(cli), before);
        // Undoing adds no step in front: the same step is still first and only its mark has
        // changed.
        EXPECT_EQ(history(cli).at(0)["undone"], true);

        const auto redone = cli.ok({"redo"});
        EXPECT_EQ(redone.out, "Redone: " + step["description"].get<std::string>() + "\n");
        // The comparison includes identifiers, so redo has to bring back the very entries the
        // change made. Running the command afresh, with new identifiers for what it adds, would
        // not pass.
        EXPECT_EQ(journal(cli), after);
        EXPECT_EQ(history(cli).at(0)["undone"], false);
    }
}

// The batch moves three entries and the edit then changes one of them. Undoing the batch alone
// would have to override that edit, so it is refused until the later step is taken along.
TEST(HistoryCli, AStepChangedAgainLaterIsRefusedAloneAndUndoneWithTheLaterSteps) {
    CliRunner cli;
    addJournal(cli);
    const auto before = journal(cli);
    cli.ok({"batch", "--category", "Food", "--to-category", "Transport"});
    const auto batch = history(cli).at(0);
    cli.ok({"entry", "edit", entryId(cli, "Croissants"), "--note", "Two croissants"});
    const auto edit = history(cli).at(0);
    const auto edited = journal(cli);
    // The history gives the identifier as a number, while --step takes it as an argument.
    const auto batchId = std::to_string(batch["id"].get<std::int64_t>());

    // Once as a real undo and once with --dry-run: a dry run has to give the same refusal, not
    // promise something the real run would decline.
    for (const auto& dryRun : {std::vector<std::string>{}, std::vector<std::string>{"--dry-run"}}) {
        auto args = std::vector<std::string>{"undo", "--step", batchId};
        args.insert(args.end(), dryRun.begin(), dryRun.end());
        const auto refused = cli.run(args);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
        // The refusal has to help the user on: it names the option that would work and, next, the
        // later step that stands in the way.
        EXPECT_NE(refused.err.find("--with-later"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(std::to_string(edit["id"].get<std::int64_t>())), std::string::npos) << refused.err;
        EXPECT_EQ(journal(cli), edited);
    }

    // The order is part of the contract. The edit came last and goes first, then the batch, since
    // each step can only be taken back from the state it left.
    const auto wouldUndo = cli.ok({"undo", "--step", batchId, "--with-later", "--dry-run"});
    EXPECT_EQ(wouldUndo.out, "Would undo: " + edit["description"].get<std::string>() + "\nWould undo: " +
                                 batch["description"].get<std::string>() + "\n");
    EXPECT_EQ(journal(cli), edited);

    const auto undone = cli.ok({"undo", "--step", batchId, "--with-later"});
    EXPECT_EQ(undone.out, "Undone: " + edit["description"].get<std::string>() + "\nUndone: " +
                              batch["description"].get<std::string>() + "\n");
    // With both steps gone the journal is the one before the batch, not just the one before the
    // edit.
    EXPECT_EQ(journal(cli), before);
    const auto kept = history(cli);
    // Both steps stay listed in their places, the edit at 0 and the batch at 1, each now marked as
    // undone.
    EXPECT_EQ(kept.at(0)["undone"], true);
    EXPECT_EQ(kept.at(1)["undone"], true);
}

TEST(HistoryCli, ADryRunSaysWhatWouldBeDoneAndChangesNothing) {
    CliRunner cli;
    addJournal(cli);
    cli.ok({"entry", "delete", entryId(cli, "Croissants")});
    const auto deleted = journal(cli);
    // The whole history is kept for comparison, so a changed mark as well as an added step would
    // show up.
    const auto steps = history(cli);

    EXPECT_EQ(cli.ok({"undo", "--dry-run"}).out, "Would undo: Deleted -12.50, Food: Bakery\n");
    EXPECT_EQ(journal(cli), deleted);
    EXPECT_EQ(history(cli), steps);

    // In JSON the steps stand under "undone" in a dry run too. The dryRun field is what tells a
    // reader that nothing has happened.
    const json wouldUndo = cli.ok({"--json", "undo", "--dry-run"}).json();
    EXPECT_EQ(wouldUndo["dryRun"], true);
    // Asserted, since the next line reads the first element.
    ASSERT_EQ(wouldUndo["undone"].size(), 1u);
    EXPECT_EQ(wouldUndo["undone"][0]["id"], steps.at(0)["id"]);
    EXPECT_EQ(history(cli), steps);

    cli.ok({"undo"});
    const auto restored = journal(cli);
    // Taken again after the real undo, because the step's mark has changed. The redo dry run must
    // leave it at undone.
    const auto undoneSteps = history(cli);
    EXPECT_EQ(cli.ok({"redo", "--dry-run"}).out, "Would redo: Deleted -12.50, Food: Bakery\n");
    EXPECT_EQ(journal(cli), restored);
    EXPECT_EQ(history(cli), undoneSteps);
}

TEST(HistoryCli, NothingLeftAndUnknownStepsAreRefusedWithTheirReason) {
    CliRunner cli;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The journal is new and has no steps, so each command has nothing to work on. The message is
    // compared whole, program name and line break included.
    for (const auto& c : std::vector<Case>{
             {{"undo"}, "nothing to undo"},
             {{"undo", "--dry-run"}, "nothing to undo"},
             {{"redo"}, "nothing to redo"},
         }) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto refused = cli.run(c.args);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "purso-cli: " + c.message + "\n");
    }

    cli.ok({"add", "3", "Food"});
    // The one step of this journal. Adding 1000 to its identifier gives a number that no step has.
    const auto id = history(cli).at(0)["id"].get<std::int64_t>();
    cli.ok({"undo"});
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"undo", "--step", std::to_string(id + 1000)},
             {"redo", "--step", std::to_string(id + 1000)},
             {"undo", "--step", std::to_string(id)},  // undone already
         }) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto refused = cli.run(args);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    }
    // Naming an undone step is accepted and reapplies it. The same command a second time finds it
    // in force and is refused with that reason.
    cli.ok({"redo", "--step", std::to_string(id)});
    const auto notUndone = cli.run({"redo", "--step", std::to_string(id)});
    EXPECT_EQ(notUndone.exitCode, 1);
    EXPECT_NE(notUndone.err.find("not undone"), std::string::npos) << notUndone.err;
}

TEST(HistoryCli, BadStepsAndLimitsAreUsageErrorsAndTouchNothing) {
    CliRunner cli;
    // A step or a limit is a whole number from 1 up, with nothing around it. The last value has
    // twenty digits and is beyond what 64 bits hold, so it has to be refused and not wrapped into
    // some valid number.
    for (const auto& bad : {"abc", "0", "-3", "1.5", " 7", "7x", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(refusedAsUsage(cli.run({"undo", "--step", bad}), "bad step"));
        EXPECT_TRUE(refusedAsUsage(cli.run({"redo", "--step", bad}), "bad step"));
        EXPECT_TRUE(refusedAsUsage(cli.run({"history", "--limit", bad}), "bad limit"));
    }
    // The arguments are judged before the journal is opened: after all these runs there is still
    // no store file.
    EXPECT_FALSE(std::filesystem::exists(cli.store()));
}

TEST(HistoryCli, AStepOneRunMadeIsUndoneAndRedoneByTheNextRuns) {
    CliRunner cli;
    addJournal(cli);
    const auto before = journal(cli);
    cli.ok({"categories", "delete", "Food", "--with-entries"});
    const auto after = journal(cli);

    const auto step = history(cli).at(0);
    EXPECT_EQ(step["origin"], "purso-cli");
    cli.ok({"undo"});
    EXPECT_EQ(journal(cli), before);
    cli.ok({"redo"});
    EXPECT_EQ(journal(cli), after);
    // Names the step by the identifier read before the first undo. It still fits, so a step keeps
    // its identifier through undo and redo.
    cli.ok({"undo", "--step", std::to_string(step["id"].get<std::int64_t>())});
    EXPECT_EQ(journal(cli), before);
}

TEST(HistoryCli, HistoryListsTheStepsNewestFirstInTextAndJson) {
    CliRunner cli;
    cli.ok({"add", "12.50", "Food", "--sub", "Bakery"});
    cli.ok({"categories", "add", "Books"});
    cli.ok({"categories", "rename", "Books", "Reading"});
    // Leaves three steps with the newest one undone, so that the checks below meet both marks.
    cli.ok({"undo"});

    const json steps = history(cli);
    ASSERT_GE(steps.size(), 3u);
    // Compared as a whole set: a field added to the JSON or dropped from it fails the test until
    // this list is changed too.
    const std::set<std::string> keys = {"id",     "kind",   "madeAt", "count",      "amount",
                                        "subject", "detail", "origin", "undone", "description"};
    // Date and time to the second, with no fraction and no zone. The match covers the whole text,
    // so anything appended would fail.
    const std::regex isoDateTime(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        std::set<std::string> found;
        for (const auto& [key, value] : step.items()) found.insert(key);
        EXPECT_EQ(found, keys);
        EXPECT_TRUE(step["id"].is_number_integer());
        EXPECT_TRUE(step["count"].is_number_integer());
        EXPECT_TRUE(std::regex_match(step["madeAt"].get<std::string>(), isoDateTime)) << step["madeAt"];
        EXPECT_TRUE(step["amount"].is_null() || step["amount"].is_number());
        if (i > 0) {
            // Newest first means strictly falling identifiers, which also rules out the same step
            // being listed twice.
            EXPECT_GT(steps[i - 1]["id"].get<std::int64_t>(), step["id"].get<std::int64_t>());
        }
    }
    EXPECT_EQ(steps[0]["kind"], "renameCategory");
    EXPECT_EQ(steps[0]["subject"], "Books");
    EXPECT_EQ(steps[0]["detail"], "Reading");
    EXPECT_EQ(steps[0]["undone"], true);
    EXPECT_EQ(steps[1]["kind"], "createCategory");
    // A step that concerns no amount has null here, not 0, so it can't be taken for an entry of
    // nothing.
    EXPECT_EQ(steps[1]["amount"], nullptr);
    EXPECT_EQ(steps[2]["kind"], "addEntry");
    EXPECT_EQ(steps[2]["amount"], -12.5);
    EXPECT_EQ(steps[2]["count"], 1);
    EXPECT_EQ(steps[2]["description"], "Added -12.50, Food: Bakery");

    // The text: one line a step, in the same order, with its id, time, program and description.
    const auto text = cli.ok({"history"}).out;
    std::istringstream lines(text);
    std::string line;
    for (const auto& step : steps) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_NE(line.find(std::to_string(step["id"].get<std::int64_t>())), std::string::npos) << line;
        // The text shows minutes and a space where the JSON has seconds and a T:
        // 2024-03-05T10:00:07 is cut to 16 characters, and the T at position 10 replaced, which
        // gives 2024-03-05 10:00.
        EXPECT_NE(line.find(step["madeAt"].get<std::string>().substr(0, 16).replace(10, 1, " ")), std::string::npos)
            << line;
        EXPECT_NE(line.find("purso-cli"), std::string::npos) << line;
        EXPECT_NE(line.find(step["description"].get<std::string>()), std::string::npos) << line;
        // Checks both directions: an undone step ends with the mark, and a step in force must not.
        EXPECT_EQ(line.ends_with("(undone)"), step["undone"].get<bool>()) << line;
    }
    // No line is left over, so the text has neither a heading nor a closing line.
    EXPECT_FALSE(std::getline(lines, line));

    // The limit counts from the newest step, so the two that remain are the first two of the full
    // list.
    const json newest = cli.ok({"--json", "history", "--limit", "2"}).json();
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0], steps[0]);
    EXPECT_EQ(newest[1], steps[1]);
}

TEST(HistoryCli, TimesAreTheLocalTimeOfTheZoneTheCommandRunsIn) {
    CliRunner cli;
    cli.ok({"categories", "add", "Books"});
    // Reads the same step each time and changes only TZ for that run, so a difference comes from
    // how the time is shown and not from when the step was made.
    const auto madeAt = [&](const std::string& zone) {
        const auto result = cli.run({"--json", "history"}, {}, RunOptions{.environment = {"TZ=" + zone}});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.json().at(0)["madeAt"].get<std::string>();
    };
    // Characters 11 and 12 of the text are the hour. Passing midnight is wrapped by hourText: 20
    // in UTC is 29 and so 05 in Tokyo, and 03 minus 5 is -2 and so 22.
    const auto utc = madeAt("UTC");
    // Whole-hour zones without daylight saving: the same instant read 9 hours apart, either way.
    EXPECT_EQ(madeAt("Asia/Tokyo").substr(11, 2), hourText(std::stoi(utc.substr(11, 2)) + 9));
    // The sign in this zone's name is the POSIX one, the reverse of everyday use: Etc/GMT+5 is
    // five hours behind UTC.
    EXPECT_EQ(madeAt("Etc/GMT+5").substr(11, 2), hourText(std::stoi(utc.substr(11, 2)) - 5));
}

TEST(HistoryCli, AnImportIsNamedAfterItsFileAndInputFromAPipeAfterNone) {
    CliRunner cli;
    const auto file = exchangeFile(cli);
    cli.ok({"import", file.string(), "--policy", "add"});
    EXPECT_EQ(history(cli).at(0)["description"], "Added april.csv: 2 entries");
    EXPECT_EQ(history(cli).at(0)["subject"], "april.csv");

    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator make this a variable. Without them the line
    // would declare a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The same bytes, now as standard input. There is no file to name, so the description leaves
    // the name out and the subject is an empty text.
    const auto piped = cli.run({"import", "-", "--policy", "replace"}, text);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(history(cli).at(0)["description"], "Replaced the journal: 2 entries");
    EXPECT_EQ(history(cli).at(0)["subject"], "");
}

}  // namespace
}  // namespace purso::testing

namespace purso::testing {
namespace {

// The settings file bounds the history: with two steps kept, the next start keeps the latest two.
TEST(HistoryCli, TheSettingsKeepAsManyStepsAsTheySay) {
    CliRunner cli;
    // No run has taken place yet, so the folder is made by hand. The settings have to be there
    // before the first step is recorded.
    std::filesystem::create_directories(cli.root() / "data");
    std::ofstream(cli.root() / "data" / "settings.json") << R"({"kKeyHistorySteps": 2})";
    // One step more than the settings keep.
    for (const char* amount : {"1", "2", "3"}) cli.ok({"add", amount, "Food"});
    const auto steps = cli.ok({"--json", "history"}).json();
    ASSERT_EQ(steps.size(), 2u);
    // Newest first, so the entry of 3 leads, negative as an expense. The step that had to go is
    // the oldest one.
    EXPECT_EQ(steps[0]["amount"].get<double>(), -3);
    EXPECT_EQ(steps[1]["kind"], "addEntry");
}

}  // namespace
}  // namespace purso::testing
