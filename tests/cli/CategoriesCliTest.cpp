// categories add|rename|delete|merge on a small journal: each change leaves exactly the categories
// and entries it should, and each refusal leaves everything as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "cli/CliRunner.h"

namespace purso::testing {
namespace {

using nlohmann::json;

// Both spellings look alike but differ in bytes: here é is the one code point U+00E9, so the name
// takes 5 bytes in UTF-8.
const std::string kCafeComposed = "Caf\u00e9";
// Here a plain e is followed by the combining acute U+0301, which makes 6 bytes; a comparison byte
// by byte would take the two for different names.
const std::string kCafeDecomposed = "Cafe\u0301";

// Food: two at the bakery, a lunch, one without subcategory; Transport: a bus ride and an empty
// Bakery; Gifts: no entries, no subcategories.
void addJournal(const CliRunner& cli) {
    // The order matters: adding entries creates Food and Transport, and only then can Transport be
    // given a Bakery, since a subcategory of an unknown category is refused.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"add", "12.50", "Food", "--sub", "Bakery", "--note", "Croissants", "--date", "2024-03-05 10:00"},
             {"add", "7.25", "Food", "--sub", "Bakery", "--date", "2024-04-02 12:00"},
             {"add", "8", "Food", "--sub", "Lunch", "--date", "2024-04-20 12:30"},
             {"add", "30", "Food", "--date", "2024-03-10 19:00"},
             {"add", "2.75", "Transport", "--sub", "Bus", "--date", "2024-04-02 08:15"},
             {"categories", "add", "Transport", "--sub", "Bakery"},
             {"categories", "add", "Gifts"},
         })
        cli.ok(args);
}

using Tree = std::map<std::string, std::set<std::string>>;

// Every category with its subcategories.
Tree tree(const CliRunner& cli) {
    Tree result;
    for (const auto& category : cli.ok({"--json", "categories"}).json()) {
        // Taking the reference creates the key, so a category without subcategories still appears,
        // with an empty set, as Gifts does.
        auto& subcategories = result[category["name"].get<std::string>()];
        for (const auto& sub : cli.ok({"--json", "categories", category["name"].get<std::string>()}).json())
            subcategories.insert(sub["name"].get<std::string>());
    }
    return result;
}

// How many entries each place ("Food" or "Food: Bakery") holds, read from the exchange file.
std::map<std::string, int> places(const CliRunner& cli) {
    std::map<std::string, int> result;
    // Counts come from one dry-run batch per category. A place without entries never gets a key,
    // because ++ creates it at its first entry; an empty Transport: Bakery is therefore seen in
    // tree() and not here.
    for (const auto& category : cli.ok({"--json", "categories"}).json()) {
        const auto name = category["name"].get<std::string>();
        const json taken = cli.ok({"--json", "batch", "--dry-run", "--category", name}).json();
        for (const auto& entry : taken["entries"])
            ++result[entry["subcategory"].is_null() ? name : name + ": " + entry["subcategory"].get<std::string>()];
    }
    return result;
}

// What addJournal leaves, as tree() reads it. Both constants must be kept in step with addJournal,
// since the expected results below are built from them.
const Tree kTree = {{"Food", {"Bakery", "Lunch"}}, {"Transport", {"Bakery", "Bus"}}, {"Gifts", {}}};
const std::map<std::string, int> kPlaces = {
    {"Food: Bakery", 2}, {"Food: Lunch", 1}, {"Food", 1}, {"Transport: Bus", 1}};

TEST(CategoriesCli, EachChangeLeavesExactlyTheCategoriesAndEntriesItShould) {
    struct Case {
        std::vector<std::string> args;
        Tree tree;
        std::map<std::string, int> places;
    };
    // The tree comes in by value, so the change edits a copy and kTree stays as it was for the
    // next case. Inside a change, t["Books"] alone is enough to add a category with no
    // subcategories.
    auto with = [](Tree t, const std::function<void(Tree&)>& change) {
        change(t);
        return t;
    };
    // A case gives the command and the complete state after it, so side effects on other
    // categories fail too. In the merge of Food into Transport, the two Bakery entries land in the
    // Bakery already there, Lunch moves over with its entry, and the entry without subcategory
    // stays without one: 2, 1 and 1 beside the bus ride.
    const std::vector<Case> cases = {
        {{"categories", "add", "  Books "}, with(kTree, [](Tree& t) { t["Books"]; }), kPlaces},
        // Case counts: "food" is another name.
        {{"categories", "add", "food"}, with(kTree, [](Tree& t) { t["food"]; }), kPlaces},
        {{"categories", "add", kCafeDecomposed}, with(kTree, [](Tree& t) { t[kCafeComposed]; }), kPlaces},
        {{"categories", "add", "Food", "--sub", "Tea"}, with(kTree, [](Tree& t) { t["Food"].insert("Tea"); }), kPlaces},
        {{"categories", "rename", "Food", "Meals"},
         {{"Meals", {"Bakery", "Lunch"}}, {"Transport", {"Bakery", "Bus"}}, {"Gifts", {}}},
         {{"Meals: Bakery", 2}, {"Meals: Lunch", 1}, {"Meals", 1}, {"Transport: Bus", 1}}},
        {{"categories", "rename", "Food", "Pastry", "--sub", "Bakery"},
         with(kTree, [](Tree& t) { t["Food"] = {"Pastry", "Lunch"}; }),
         {{"Food: Pastry", 2}, {"Food: Lunch", 1}, {"Food", 1}, {"Transport: Bus", 1}}},
        {{"categories", "delete", "Gifts"}, with(kTree, [](Tree& t) { t.erase("Gifts"); }), kPlaces},
        {{"categories", "delete", "Transport", "--sub", "Bakery"},
         with(kTree, [](Tree& t) { t["Transport"] = {"Bus"}; }), kPlaces},
        {{"categories", "delete", "Food", "--with-entries"}, with(kTree, [](Tree& t) { t.erase("Food"); }),
         {{"Transport: Bus", 1}}},
        {{"categories", "delete", "Food", "--sub", "Bakery", "--with-entries"},
         with(kTree, [](Tree& t) { t["Food"] = {"Lunch"}; }), {{"Food: Lunch", 1}, {"Food", 1}, {"Transport: Bus", 1}}},
        // Subcategories join the same name in the category that stays, or move there.
        {{"categories", "merge", "Food", "Transport"}, {{"Transport", {"Bakery", "Bus", "Lunch"}}, {"Gifts", {}}},
         {{"Transport: Bakery", 2}, {"Transport: Lunch", 1}, {"Transport", 1}, {"Transport: Bus", 1}}},
        {{"categories", "merge", "Transport", "Gifts"}, {{"Food", {"Bakery", "Lunch"}}, {"Gifts", {"Bakery", "Bus"}}},
         {{"Food: Bakery", 2}, {"Food: Lunch", 1}, {"Food", 1}, {"Gifts: Bus", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // Expected trees all start from the untouched journal, so no case may run on what an
        // earlier one left.
        CliRunner cli;
        addJournal(cli);
        const auto result = cli.run(c.args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_FALSE(result.out.empty());
        // Tree and places are compared separately because a category can survive while its entries
        // are lost, or the other way round.
        EXPECT_EQ(tree(cli), c.tree);
        EXPECT_EQ(places(cli), c.places);
    }
}

TEST(CategoriesCli, NamesAreFoundUnderCanonicalEquivalenceAndStoredComposed) {
    CliRunner cli;
    // The category is created through the decomposed spelling, so the composed name read back
    // below shows that storing converts it.
    cli.ok({"add", "4", kCafeDecomposed, "--sub", "Cr\u00e8me"});
    cli.ok({"add", "9", "Other"});
    const json categories = cli.ok({"--json", "categories"}).json();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0]["name"], kCafeComposed);
    // Each command that takes a category name finds the decomposed spelling.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"categories", kCafeDecomposed},
             {"report", "subcategories", kCafeDecomposed, "--period", "all"},
             {"report", "categories", "--period", "all", "--category", kCafeDecomposed},
             {"export", "--period", "all", "--category", kCafeDecomposed},
             {"batch", "--dry-run", "--category", kCafeDecomposed, "--subcategory", "Cre\u0300me"},
         }) {
        // The batch row also spells its subcategory decomposed, with U+0300 after the e, while the
        // entry was added with the composed è.
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto result = cli.run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
    // Exit code 0 says that the name was accepted; the amount in the output says that its entry
    // was found. The bare 4 was stored as an expense, hence -4.
    EXPECT_NE(cli.ok({"export", "--period", "all", "--category", kCafeDecomposed}).out.find("-4"), std::string::npos);
    // The stored choice is the journal's spelling, so the report reads it back as a filter.
    cli.ok({"report", "choose", "--period", "all", "--category", kCafeDecomposed});
    // Without options, choose shows what is stored.
    const json chosen = cli.ok({"--json", "report", "choose"}).json();
    EXPECT_EQ(chosen["categories"], json::array({kCafeComposed}));
    // One of the two entries: the filter read back from the settings has to match the category and
    // keep Other out.
    EXPECT_EQ(cli.ok({"--json", "report", "summary"}).json()["recordCount"], 1);
    // Taken under equivalence too.
    const auto taken = cli.run({"categories", "add", kCafeComposed});
    // The category was added decomposed and is now added composed, so this must count as a
    // duplicate.
    EXPECT_EQ(taken.exitCode, 2);
    EXPECT_NE(taken.err.find("already exists"), std::string::npos) << taken.err;
}

TEST(CategoriesCli, RefusalsGetOneMessageAndExit2AndChangeNothing) {
    CliRunner cli;
    addJournal(cli);
    // Both snapshots are taken before the first refusal and compared after the last, so one run of
    // the table covers every case.
    const Tree treeBefore = tree(cli);
    const auto placesBefore = places(cli);
    // Each message is a part of the line expected on the standard error. The count for Food is 4:
    // two at the bakery, one lunch and one without subcategory. Deleting "food" is refused even
    // with --with-entries, because names differ by case.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"categories", "add", "Food"}, "a category 'Food' already exists"},
        {{"categories", "add", "   "}, "the category needs a name"},
        {{"categories", "add", "Food", "--sub", "Bakery"}, "a subcategory 'Bakery' of 'Food' already exists"},
        {{"categories", "add", "Food", "--sub", " "}, "the subcategory needs a name"},
        {{"categories", "add", "Nope", "--sub", "Tea"}, "unknown category 'Nope'"},
        {{"categories", "rename", "Food", "Transport"}, "a category 'Transport' already exists"},
        {{"categories", "rename", "Food", "Food"}, "a category 'Food' already exists"},
        {{"categories", "rename", "Food", ""}, "the category needs a name"},
        {{"categories", "rename", "Nope", "Other"}, "unknown category 'Nope'"},
        {{"categories", "rename", "Food", "Lunch", "--sub", "Bakery"}, "a subcategory 'Lunch' of 'Food' already exists"},
        {{"categories", "rename", "Food", "Tea", "--sub", "Bus"}, "unknown subcategory 'Bus' of 'Food'"},
        {{"categories", "delete", "Food"}, "the category 'Food' holds 4 entries: --with-entries"},
        {{"categories", "delete", "Food", "--sub", "Bakery"}, "the subcategory 'Food: Bakery' holds 2 entries"},
        {{"categories", "delete", "food", "--with-entries"}, "unknown category 'food'"},
        {{"categories", "merge", "Food", "Food"}, "cannot be merged into itself"},
        {{"categories", "merge", "Food", "Nope"}, "unknown category 'Nope'"},
        {{"categories", "merge", "Nope", "Food"}, "unknown category 'Nope'"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        // This checks more than the message: exit code 2, a single line of error and an empty
        // standard output.
        EXPECT_TRUE(refusedAsUsage(cli.run(args), message));
    }
    EXPECT_EQ(tree(cli), treeBefore);
    EXPECT_EQ(places(cli), placesBefore);
}

TEST(CategoriesCli, ACategoryNamedAsACommandIsStillListedAfterDoubleDash) {
    CliRunner cli;
    // The first add is the command and the second the name, so the journal now holds a category
    // called like a subcommand.
    cli.ok({"categories", "add", "add"});
    cli.ok({"categories", "add", "add", "--sub", "Tea"});
    // The double dash ends the search for commands and options; without it, add would be read as
    // the subcommand and not as the category to list.
    EXPECT_EQ(cli.ok({"--json", "categories", "--", "add"}).json(), json::array({json{{"name", "Tea"}}}));
}

}  // namespace
}  // namespace purso::testing
