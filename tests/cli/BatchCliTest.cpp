// The batch command on a small journal: the entries a filter takes are exactly those moved, and a
// name the journal does not hold moves nothing.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "cli/CliRunner.h"

namespace purso::testing {
namespace {

using nlohmann::json;

// Food: two at the bakery (one with a note), a dinner without subcategory, a lunch; Transport: a
// bus and a taxi.
void addJournal(const CliRunner& cli) {
    for (const auto& add : std::vector<std::vector<std::string>>{
             {"add", "12.50", "Food", "--sub", "Bakery", "--note", "Croissants with Anna", "--date", "2024-03-05 10:00"},
             {"add", "7.25", "Food", "--sub", "Bakery", "--date", "2024-04-02 12:00"},
             {"add", "30", "Food", "--note", "Dinner with ANNA", "--date", "2024-03-10 19:00"},
             {"add", "8", "Food", "--sub", "Lunch", "--note", "Soup", "--date", "2024-04-20 12:30"},
             {"add", "2.75", "Transport", "--sub", "Bus", "--date", "2024-04-02 08:15"},
             {"add", "20", "Transport", "--sub", "Taxi", "--date", "2024-04-21 23:00"},
         })
        cli.ok(add);
}

// The entries a filter takes, by identifier.
std::map<std::string, json> taken(const CliRunner& cli, std::vector<std::string> filter) {
    filter.insert(filter.begin(), {"--json", "batch", "--dry-run"});
    const json answer = cli.ok(filter).json();
    std::map<std::string, json> entries;
    for (const auto& entry : answer["entries"]) entries[entry["id"].get<std::string>()] = entry;
    EXPECT_EQ(answer["count"].get<std::size_t>(), entries.size());
    return entries;
}

class BatchCliTest : public ::testing::Test {
protected:
    void SetUp() override { addJournal(cli); }
    std::map<std::string, json> taken(std::vector<std::string> filter) { return testing::taken(cli, std::move(filter)); }

    CliRunner cli;
};

TEST(BatchCli, TheDryRunCountsAndListsTheEntriesThatApplyingThenMoves) {
    struct Case {
        std::vector<std::string> filter;
        std::set<std::string> notesTaken;  // "" for an entry without a note
        std::vector<std::string> change;
        json newSubcategory;
    };
    const std::vector<Case> cases = {
        {{"--category", "Food"}, {"Croissants with Anna", "", "Dinner with ANNA", "Soup"},
         {"--to-category", "Transport"}, nullptr},
        {{"--category", "Food", "--subcategory", "Bakery"}, {"Croissants with Anna", ""},
         {"--to-category", "Transport", "--to-subcategory", "Taxi"}, "Taxi"},
        {{"--category", "Food", "--note", "anna"}, {"Croissants with Anna", "Dinner with ANNA"},
         {"--to-category", "Transport", "--to-subcategory", "Bus"}, "Bus"},
        // White space alone narrows nothing.
        {{"--category", "Food", "--note", "  "}, {"Croissants with Anna", "", "Dinner with ANNA", "Soup"},
         {"--to-category", "Transport"}, nullptr},
        {{"--category", "Food", "--from", "2024-04-01", "--to", "2024-04-30"}, {"", "Soup"},
         {"--to-category", "Transport", "--to-subcategory", "Taxi"}, "Taxi"},
        {{"--category", "Food", "--subcategory", "Lunch", "--period", "all"}, {"Soup"}, {"--to-category", "Transport"},
         nullptr},
        {{"--category", "Food", "--subcategory", "Lunch", "--from", "2024-03-01", "--to", "2024-03-31"}, {},
         {"--to-category", "Transport"}, nullptr},
        // Only the entries without a subcategory.
        {{"--category", "Food", "--without-subcategory"}, {"Dinner with ANNA"},
         {"--to-category", "Transport", "--to-subcategory", "Bus"}, "Bus"},
        {{"--category", "Transport", "--without-subcategory"}, {}, {"--to-category", "Food"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.filter));
        CliRunner cli;
        addJournal(cli);

        const auto before = testing::taken(cli, c.filter);
        std::multiset<std::string> notes;
        for (const auto& [id, entry] : before) notes.insert(entry["note"].is_null() ? "" : entry["note"].get<std::string>());
        EXPECT_EQ(std::set<std::string>(notes.begin(), notes.end()), c.notesTaken);
        EXPECT_EQ(notes.size(), c.notesTaken.size());

        std::vector<std::string> apply{"--json", "batch"};
        apply.insert(apply.end(), c.filter.begin(), c.filter.end());
        apply.insert(apply.end(), c.change.begin(), c.change.end());
        EXPECT_EQ(cli.ok(apply).json()["moved"].get<std::size_t>(), before.size());

        EXPECT_TRUE(testing::taken(cli, c.filter).empty());
        const auto moved = testing::taken(cli, {"--category", "Transport"});
        for (const auto& [id, entry] : before) {
            ASSERT_TRUE(moved.contains(id)) << id;
            EXPECT_EQ(moved.at(id)["subcategory"], c.newSubcategory);
            EXPECT_EQ(moved.at(id)["amount"], entry["amount"]);
            EXPECT_EQ(moved.at(id)["date"], entry["date"]);
        }
        EXPECT_EQ(moved.size(), before.size() + 2);  // with Transport's own two
    }
}

TEST_F(BatchCliTest, TheTextOutputGivesTheCountAndWhereTheEntriesWent) {
    EXPECT_EQ(cli.ok({"batch", "--category", "Food", "--subcategory", "Bakery", "--dry-run"}).out, "2 entries\n");
    EXPECT_EQ(cli.ok({"batch", "--category", "Food", "--subcategory", "Bakery", "--to-category", "Transport",
                      "--to-subcategory", "Taxi"})
                  .out,
              "moved 2 entries to Transport: Taxi\n");
}

// A name the journal does not hold never stands for "any": it is refused as a bad value, and
// nothing moves.
TEST_F(BatchCliTest, AnUnknownNameOrAMissingChangeIsRefusedAndMovesNothing) {
    const std::vector<std::vector<std::string>> refused = {
        {"--category", "Nothing", "--to-category", "Transport"},
        {"--category", "Food", "--subcategory", "Nothing", "--to-category", "Transport"},
        {"--category", "Food", "--subcategory", "Bus", "--to-category", "Transport"},  // Transport's, not Food's
        {"--category", "Food", "--to-category", "Nothing"},
        {"--category", "Food", "--to-category", "Transport", "--to-subcategory", "Lunch"},
        {"--category", "Food", "--to-subcategory", "Taxi"},
        {"--category", "Food"},
        {"--category", "Food", "--period", "someday", "--to-category", "Transport"},
        {"--category", "Nothing", "--dry-run"},
        {"--category", "Food", "--subcategory", "Bakery", "--without-subcategory", "--dry-run"},
    };
    for (auto arguments : refused) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        arguments.insert(arguments.begin(), "batch");
        const auto result = cli.run(arguments);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_FALSE(result.err.empty());
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(taken({"--category", "Food"}).size(), 4u);
    EXPECT_EQ(taken({"--category", "Transport"}).size(), 2u);
}

}  // namespace
}  // namespace purso::testing
