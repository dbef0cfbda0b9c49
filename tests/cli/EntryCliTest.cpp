// entry show|edit|delete by the identifiers the --json lists print: each edit changes exactly what
// it names, and a bad identifier, name or value changes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/CliRunner.h"

namespace purso::testing {
namespace {

using nlohmann::json;

// Food: a bakery entry with a note; Transport: a bus ride; each on its own day.
void addJournal(const CliRunner& cli) {
    // The tests count on these dates: the entries fall in different months, so the journal starts
    // with two month buckets, March and April, each holding one entry. Amounts typed without a
    // sign are read back as negative, 12.50 as -12.50.
    cli.ok({"add", "12.50", "Food", "--sub", "Bakery", "--note", "Croissants", "--date", "2024-03-05 10:00"});
    cli.ok({"add", "2.75", "Transport", "--sub", "Bus", "--date", "2024-04-02 08:15"});
    // No entry uses Lunch, so the edit cases can move the bakery entry to a subcategory that
    // exists under Food but not under Transport.
    cli.ok({"categories", "add", "Food", "--sub", "Lunch"});
    // The name is stored with the single character U+00E9. An edit case below spells it as e
    // followed by U+0301, so it passes only if both spellings find the same category.
    cli.ok({"categories", "add", "Caf\u00e9"});
    cli.ok({"categories", "add", "Caf\u00e9", "--sub", "Tea"});
}

json searched(const CliRunner& cli, const std::string& text) { return cli.ok({"--json", "search", text}).json(); }

// The bakery entry's identifier, as search prints it.
std::string bakeryId(const CliRunner& cli) { return searched(cli, "Croissants").at(0)["id"].get<std::string>(); }

// Every entry, by walking the journal's months and days.
json allEntries(const CliRunner& cli) {
    json entries = json::array();
    // The same command answers at three depths: without arguments it lists months, with a month
    // its days, with a month and a day its entries. substr(8) cuts the day out of the date,
    // "2024-03-05" giving "05".
    for (const auto& month : cli.ok({"--json", "journal"}).json())
        for (const auto& day : cli.ok({"--json", "journal", month["month"].get<std::string>()}).json())
            for (const auto& entry : cli.ok({"--json", "journal", month["month"].get<std::string>(),
                                             day["date"].get<std::string>().substr(8)})
                                         .json())
                entries.push_back(entry);
    return entries;
}

TEST(EntryCli, ShowGivesTheEntryThatEachListPrints) {
    CliRunner cli;
    addJournal(cli);
    const json fromSearch = searched(cli, "Croissants").at(0);
    const json fromJournal = cli.ok({"--json", "journal", "2024-03", "5"}).json().at(0);
    // The dry run lists the entries that a batch would touch without altering them, so the
    // comparisons after it still see the original entry.
    const json fromBatch = cli.ok({"--json", "batch", "--dry-run", "--category", "Food"}).json()["entries"].at(0);
    EXPECT_EQ(fromJournal, fromSearch);
    EXPECT_EQ(fromBatch, fromSearch);
    EXPECT_EQ(cli.ok({"--json", "entry", "show", fromSearch["id"]}).json(), fromSearch);
    const std::string text = cli.ok({"entry", "show", fromSearch["id"]}).out;
    for (const auto* part : {"2024-03-05 10:00:00", "-12.50", "Food", "Bakery", "Croissants"})
        EXPECT_NE(text.find(part), std::string::npos) << text;
}

TEST(EntryCli, EachEditChangesExactlyWhatItNames) {
    struct Case {
        std::vector<std::string> options;
        // Merged over the old entry with update(), which stores a null as a value instead of
        // removing the key. A cleared note is therefore expected to be present and null.
        json changed;  // the fields that differ from the entry before
    };
    // Amounts without a sign come out negative, and expressions are evaluated first: 3*4.5 gives
    // -13.5, and 10/3 is rounded to cents as -3.33. Only an explicit plus makes income. The case
    // that changes nothing needs json::object(), because empty braces would make a null, which
    // update() rejects with an exception.
    const std::vector<Case> cases = {
        {{"--amount", "20"}, {{"amount", -20.0}}},
        {{"--amount", "+1200"}, {{"amount", 1200.0}}},
        {{"--amount", "3*4.5"}, {{"amount", -13.5}}},
        {{"--amount=-7.10"}, {{"amount", -7.1}}},
        {{"--amount", "10/3"}, {{"amount", -3.33}}},
        {{"--note", "Bread, butter; jam"}, {{"note", "Bread, butter; jam"}}},
        {{"--note", ""}, {{"note", nullptr}}},
        {{"--date", "2024-05-01 07:30"}, {{"date", "2024-05-01T07:30:00"}}},
        {{"--subcategory", "Lunch"}, {{"subcategory", "Lunch"}}},
        {{"--without-subcategory"}, {{"subcategory", nullptr}}},
        // Another category leaves the subcategory of the old one behind, unless one is named.
        {{"--category", "Transport"}, {{"category", "Transport"}, {"subcategory", nullptr}}},
        {{"--category", "Transport", "--subcategory", "Bus"}, {{"category", "Transport"}, {"subcategory", "Bus"}}},
        {{"--category", "Food"}, json::object()},
        {{"--category", "Cafe\u0301", "--subcategory", "Tea"}, {{"category", "Caf\u00e9"}, {"subcategory", "Tea"}}},
        {{"--amount", "1", "--category", "Transport", "--note", "n", "--date", "2023-12-31"},
         {{"amount", -1.0}, {"category", "Transport"}, {"subcategory", nullptr}, {"note", "n"},
          {"date", "2023-12-31T00:00:00"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        // A new runner and journal for each case keep one edit from feeding the next, so the
        // identifier is looked up again as well.
        CliRunner cli;
        addJournal(cli);
        const std::string id = bakeryId(cli);
        const json before = allEntries(cli);
        std::vector<std::string> args{"--json", "entry", "edit", id};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const json printed = cli.ok(args).json();

        // The expectation covers the whole journal, not just the edited entry, so a stray change
        // to the bus ride or to a field not named also fails.
        json expected = before;
        for (auto& entry : expected)
            if (entry["id"] == id) entry.update(c.changed);
        const json after = allEntries(cli);
        // A new date can move an entry in the walk, as 2024-05-01 puts the bakery entry on the
        // other side of the bus ride. Sorting by identifier leaves only differences in content.
        // The list is taken by value, so the originals keep their order.
        auto byId = [](json list) {
            std::sort(list.begin(), list.end(), [](const json& a, const json& b) { return a["id"] < b["id"]; });
            return list;
        };
        EXPECT_EQ(byId(after), byId(expected));
        EXPECT_EQ(printed, cli.ok({"--json", "entry", "show", id}).json());
    }
}

TEST(EntryCli, MovingTheOnlyEntryOfAMonthRemovesItsDayAndMonth) {
    CliRunner cli;
    addJournal(cli);
    // The target is the day of the bus ride, so April should end with both entries and March with
    // none.
    cli.ok({"entry", "edit", bakeryId(cli), "--date", "2024-04-02 18:00"});
    const json months = cli.ok({"--json", "journal"}).json();
    // This must stop the test on failure, since indexing an empty constant array below would be
    // undefined.
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(months[0]["month"], "2024-04");
    EXPECT_EQ(months[0]["recordCount"], 2);
}

TEST(EntryCli, DeleteRemovesTheEntryAndTheBucketsItLeavesEmpty) {
    CliRunner cli;
    addJournal(cli);
    const std::string id = bakeryId(cli);
    const json deleted = cli.ok({"--json", "entry", "delete", id}).json();
    EXPECT_EQ(deleted["deleted"]["id"], id);
    EXPECT_EQ(cli.ok({"--json", "journal"}).json().size(), 1u);
    EXPECT_TRUE(searched(cli, "Croissants").empty());
    const auto again = cli.run({"entry", "show", id});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("no entry"), std::string::npos) << again.err;
}

TEST(EntryCli, BadIdentifiersNamesAndValuesExit2WithOneMessageAndChangeNothing) {
    CliRunner cli;
    addJournal(cli);
    const std::string id = bakeryId(cli);
    // Built like a real identifier but with another store part, so matching on the record part
    // alone would not be enough to refuse it.
    const std::string otherStore = "x-purso://00000000-0000-0000-0000-000000000000/Record/p1";
    // Keeps the store part of a real identifier and swaps the kind, to check that a category is
    // not accepted where an entry is due.
    const std::string category = id.substr(0, id.find("/Record/")) + "/Category/p1";
    // Two cases alter the digits at the end: an identifier ending in p1 becomes p10, which names
    // no entry, and p01, which a lenient number parser would take for p1. 1.234 is refused
    // although the quotient 10/3 is rounded, and 1e400 exceeds the range of a double. The last
    // case pairs a valid amount with an unknown category, so an edit must be refused as a whole.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"entry", "show", "p1"}, "no entry 'p1'"},
        {{"entry", "show", otherStore}, "no entry"},
        {{"entry", "delete", id + "0"}, "no entry"},
        {{"entry", "delete", category}, "no entry"},
        {{"entry", "edit", id.substr(0, id.size() - 1) + "01", "--amount", "1"}, "no entry"},
        {{"entry", "edit", id}, "nothing to change"},
        {{"entry", "edit", id, "--amount", "0"}, "bad amount"},
        {{"entry", "edit", id, "--amount", "1.234"}, "bad amount"},
        {{"entry", "edit", id, "--amount", "1e400"}, "bad amount"},
        {{"entry", "edit", id, "--amount", "99999999999999999999"}, "bad amount"},
        {{"entry", "edit", id, "--date", "2024-02-30"}, "no such date"},
        {{"entry", "edit", id, "--date", "soon"}, "malformed date"},
        {{"entry", "edit", id, "--category", "Nope"}, "unknown category 'Nope'"},
        {{"entry", "edit", id, "--category", " "}, "the category needs a name"},
        {{"entry", "edit", id, "--subcategory", "Bus"}, "unknown subcategory 'Bus' of 'Food'"},
        {{"entry", "edit", id, "--category", "Transport", "--subcategory", "Lunch"}, "unknown subcategory 'Lunch'"},
        {{"entry", "edit", id, "--amount", "5", "--category", "Nope"}, "unknown category"},
    };
    // One snapshot serves all the cases, which share a single journal because none may alter it.
    // The final comparison needs no sorting, as even the order has to stay the same.
    const json before = allEntries(cli);
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_TRUE(refusedAsUsage(cli.run(args), message));
    }
    EXPECT_EQ(allEntries(cli), before);
}

}  // namespace
}  // namespace purso::testing
