// Runs the built purso-cli on temporary data folders and checks what it prints and stores.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <fstream>
#include <map>
#include <set>

#include "cli/CliRunner.h"

namespace purso::testing {
namespace {

using nlohmann::json;

// The fixture, in whole cents so the expected figures are exact.
struct Entry {
    std::string date;
    long long cents;  // negative: expense
    std::string category;
    std::string subcategory;
    std::string note;
};

const std::vector<Entry> kFixture = {
    {"2024-03-05 10:00", -1250, "Food", "Bakery", "Croissants"},
    {"2024-03-05 18:30", -3000, "Food", "", "Dinner out"},
    {"2024-03-20 09:00", 100000, "Salary", "", ""},
    {"2024-04-02 08:15", -275, "Transport", "Bus", ""},
    {"2024-04-02 12:00", -725, "Food", "Bakery", ""},
    {"2024-04-15 09:00", 100000, "Salary", "", "April"},
    {"2024-04-15 20:00", 5000, "Gifts", "", "Birthday"},
};

std::string amountArgument(long long cents) {
    const long long magnitude = std::llabs(cents);
    return (cents > 0 ? "+" : "") + std::to_string(magnitude / 100) + "." +
           (magnitude % 100 < 10 ? "0" : "") + std::to_string(magnitude % 100);
}

double money(long long cents) { return static_cast<double>(cents) / 100; }

class CliTest : public ::testing::Test {
protected:
    void addFixture() {
        for (const auto& e : kFixture) {
            std::vector<std::string> args{"add", amountArgument(e.cents), e.category, "--date", e.date};
            if (!e.subcategory.empty()) args.insert(args.end(), {"--sub", e.subcategory});
            if (!e.note.empty()) args.insert(args.end(), {"--note", e.note});
            cli.ok(args);
        }
    }

    // Every entry the journal holds, by walking months, days and entries.
    json allEntries() {
        json entries = json::array();
        for (const auto& month : cli.ok({"--json", "journal"}).json()) {
            const std::string m = month["month"];
            for (const auto& day : cli.ok({"--json", "journal", m}).json()) {
                const std::string d = day["date"];
                for (auto& r : cli.ok({"--json", "journal", m, d.substr(8)}).json()) entries.push_back(r);
            }
        }
        return entries;
    }

    long long recordCount() {
        long long n = 0;
        for (const auto& month : cli.ok({"--json", "journal"}).json()) n += month["recordCount"].get<long long>();
        return n;
    }

    CliRunner cli;
};

TEST_F(CliTest, AddFollowsTheKeypadSignRuleAndTheJournalListsMonthsDaysAndEntries) {
    addFixture();
    const json months = cli.ok({"--json", "journal"}).json();
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[0]["month"], "2024-04");  // newest first
    EXPECT_EQ(months[0]["recordCount"], 4);
    EXPECT_EQ(months[1]["month"], "2024-03");
    EXPECT_EQ(months[1]["recordCount"], 3);

    const json days = cli.ok({"--json", "journal", "2024-03"}).json();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0]["date"], "2024-03-20");
    EXPECT_EQ(days[1]["date"], "2024-03-05");
    EXPECT_EQ(days[1]["recordCount"], 2);

    const json entries = cli.ok({"--json", "journal", "2024-03", "5"}).json();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["date"], "2024-03-05T18:30:00");
    EXPECT_EQ(entries[0]["amount"], -30.0);  // a bare amount is an expense
    EXPECT_EQ(entries[0]["subcategory"], nullptr);
    EXPECT_EQ(entries[1]["category"], "Food");
    EXPECT_EQ(entries[1]["subcategory"], "Bakery");
    EXPECT_EQ(entries[1]["note"], "Croissants");

    const json income = cli.ok({"--json", "journal", "2024-04", "15"}).json();
    ASSERT_EQ(income.size(), 2u);
    EXPECT_EQ(income[0]["amount"], 50.0);  // "+" makes it income

    EXPECT_TRUE(matchesGolden(cli.ok({"journal", "2024-03", "05"}).out, "journal_day.txt"));
    EXPECT_TRUE(matchesGolden(cli.ok({"journal"}).out, "journal_months.txt"));
}

TEST_F(CliTest, AddTakesKeypadCalculationsAndReusesCategoriesByExactName) {
    cli.ok({"add", "3*4.5", "Food", "--sub", "Bakery", "--date", "2024-01-02 03:04:05"});
    cli.ok({"add", "2,5", "Food", "--sub", "Bakery", "--date", "2024-01-02"});
    cli.ok({"add", "1", "food", "--date", "2024-01-02"});  // another name: a new category
    const json entries = cli.ok({"--json", "journal", "2024-01", "2"}).json();
    ASSERT_EQ(entries.size(), 3u);
    std::multiset<double> amounts;
    for (const auto& e : entries) amounts.insert(e["amount"].get<double>());
    EXPECT_EQ(amounts, (std::multiset<double>{-13.5, -2.5, -1}));
    EXPECT_EQ(entries[0]["date"], "2024-01-02T03:04:05");

    const json categories = cli.ok({"--json", "categories"}).json();
    std::map<std::string, int> subcategoryCounts;
    for (const auto& c : categories) subcategoryCounts[c["name"]] = c["subcategoryCount"];
    EXPECT_EQ(subcategoryCounts, (std::map<std::string, int>{{"Food", 1}, {"food", 0}}));
    EXPECT_EQ(cli.ok({"--json", "categories", "Food"}).json(), json::parse(R"([{"name":"Bakery"}])"));
}

TEST_F(CliTest, SearchFindsNotesIgnoringCaseAndAmountsOfEitherSign) {
    addFixture();
    const json byNote = cli.ok({"--json", "search", "CROISS"}).json();
    ASSERT_EQ(byNote.size(), 1u);
    EXPECT_EQ(byNote[0]["note"], "Croissants");

    const json byAmount = cli.ok({"--json", "search", "1000"}).json();
    ASSERT_EQ(byAmount.size(), 2u);
    EXPECT_EQ(byAmount[0]["date"], "2024-04-15T09:00:00");  // newest first

    EXPECT_EQ(cli.ok({"--json", "search", "30"}).json().size(), 1u);  // the -30 expense
    EXPECT_TRUE(cli.ok({"--json", "search", "nothing like this"}).json().empty());
}

TEST_F(CliTest, ReportsMatchFiguresComputedFromTheFixture) {
    addFixture();
    long long income = 0, expenses = 0;
    std::map<std::string, long long> expensesByCategory, incomeByCategory, foodBySubcategory;
    std::map<std::string, std::pair<long long, long long>> byMonth, aprilByDay;
    for (const auto& e : kFixture) {
        (e.cents > 0 ? income : expenses) += e.cents;
        (e.cents > 0 ? incomeByCategory : expensesByCategory)[e.category] += e.cents;
        if (e.category == "Food") foodBySubcategory[e.subcategory.empty() ? "No subcategory" : e.subcategory] += e.cents;
        auto& month = byMonth[e.date.substr(0, 7)];
        (e.cents > 0 ? month.first : month.second) += e.cents;
        if (e.date.starts_with("2024-04")) {
            auto& day = aprilByDay[e.date.substr(0, 10)];
            (e.cents > 0 ? day.first : day.second) += e.cents;
        }
    }

    const json summary = cli.ok({"--json", "report", "summary", "--period", "all"}).json();
    EXPECT_EQ(summary["income"], money(income));
    EXPECT_EQ(summary["expenses"], money(expenses));
    EXPECT_EQ(summary["total"], money(income + expenses));
    EXPECT_EQ(summary["recordCount"], kFixture.size());
    EXPECT_EQ(summary["period"], "all");

    const json byCategory = cli.ok({"--json", "report", "categories", "--period", "all"}).json();
    ASSERT_EQ(byCategory["expenses"].size(), expensesByCategory.size());
    for (const auto& row : byCategory["expenses"]) {
        EXPECT_EQ(row["value"], money(expensesByCategory.at(row["name"])));
        EXPECT_NEAR(row["fraction"].get<double>(),
                    static_cast<double>(expensesByCategory.at(row["name"])) / static_cast<double>(expenses), 1e-9);
    }
    EXPECT_EQ(byCategory["expenses"][0]["name"], "Food");  // the largest first
    ASSERT_EQ(byCategory["income"].size(), incomeByCategory.size());
    EXPECT_EQ(byCategory["income"][0]["value"], money(incomeByCategory.at("Salary")));

    const json subcategories = cli.ok({"--json", "report", "subcategories", "Food", "--period", "all"}).json();
    ASSERT_EQ(subcategories["expenses"].size(), foodBySubcategory.size());
    for (const auto& row : subcategories["expenses"])
        EXPECT_EQ(row["value"], money(foodBySubcategory.at(row["name"]))) << row.dump();

    const json months = cli.ok({"--json", "report", "months", "--period", "all"}).json();
    ASSERT_EQ(months["periods"].size(), byMonth.size());
    for (const auto& row : months["periods"]) {
        EXPECT_EQ(row["income"], money(byMonth.at(row["month"]).first));
        EXPECT_EQ(row["expenses"], money(byMonth.at(row["month"]).second));
    }

    const json days = cli.ok({"--json", "report", "days", "2024-04", "--period", "all"}).json();
    ASSERT_EQ(days["periods"].size(), aprilByDay.size());
    for (const auto& row : days["periods"]) {
        EXPECT_EQ(row["income"], money(aprilByDay.at(row["date"]).first));
        EXPECT_EQ(row["expenses"], money(aprilByDay.at(row["date"]).second));
    }

    // A custom period counts every one of its days, with or without entries.
    const json averages =
        cli.ok({"--json", "report", "averages", "--from", "2024-03-01", "--to", "2024-04-30"}).json();
    const int dayCount = 31 + 30;
    EXPECT_EQ(averages["dayCount"], dayCount);
    EXPECT_NEAR(averages["daily"]["expenses"].get<double>(), money(expenses) / dayCount, 0.005);
    EXPECT_NEAR(averages["weekly"]["income"].get<double>(), money(income) / dayCount * 7, 0.05);
    EXPECT_EQ(averages["from"], "2024-03-01T00:00:00");
    EXPECT_EQ(averages["to"], "2024-04-30T23:59:59");

    // A period and a category filter narrow the entries.
    const json april = cli.ok({"--json", "report", "summary", "--from", "2024-04-01", "--to", "2024-04-30",
                               "--category", "Food", "--category", "Transport"})
                           .json();
    EXPECT_EQ(april["expenses"], money(-275 - 725));
    EXPECT_EQ(april["income"], 0.0);
    EXPECT_EQ(april["categories"], json::parse(R"(["Food","Transport"])"));

    EXPECT_TRUE(matchesGolden(cli.ok({"report", "summary", "--period", "all"}).out, "report_summary.txt"));
    EXPECT_TRUE(matchesGolden(cli.ok({"report", "categories", "--period", "all"}).out, "report_categories.txt"));
}

TEST_F(CliTest, ReportChoicesStoredFromTheCommandLineAreTheOnesReportsUse) {
    addFixture();
    // Nothing stored: every entry, every category.
    EXPECT_EQ(cli.ok({"report", "choose"}).out, "Period: All entries\nCategories: All categories\n");

    cli.ok({"report", "choose", "--from", "2024-04-01", "--to", "2024-04-30", "--category", "Food", "--category",
            "Transport", "--category", "Food"});
    const json april = cli.ok({"--json", "report", "summary"}).json();
    EXPECT_EQ(april["expenses"], money(-275 - 725));
    EXPECT_EQ(april["income"], 0.0);
    EXPECT_EQ(april["period"], "custom");
    EXPECT_EQ(april["from"], "2024-04-01T00:00:00");
    EXPECT_EQ(april["to"], "2024-04-30T23:59:59");
    EXPECT_EQ(april["categories"], json::parse(R"(["Food","Transport"])"));

    // Stored under the report's keys, as the window's period and category screens store them.
    std::ifstream file(cli.root() / "data" / "settings.json");
    const json settings = json::parse(file);
    EXPECT_EQ(settings["kKeyReportPeriodType"], 9);
    EXPECT_EQ(settings["kKeyCustomPeriodEnd"]["date"].get<double>() -
                  settings["kKeyCustomPeriodStart"]["date"].get<double>(),
              30 * 86400 - 1);
    EXPECT_EQ(settings["kKeyFilteredCategoriesNames"], json::parse(R"(["Food","Transport"])"));
    EXPECT_FALSE(settings.contains("kKeyExportPeriodType")) << "the export keeps its own choice";

    // One choice changes alone; given nothing, the stored choices are shown.
    cli.ok({"report", "choose", "--period", "lastMonth"});
    const json shown = cli.ok({"--json", "report", "choose"}).json();
    EXPECT_EQ(shown["period"], "lastMonth");
    EXPECT_EQ(shown["categories"], json::parse(R"(["Food","Transport"])"));

    cli.ok({"report", "choose", "--period", "all", "--all-categories"});
    const json all = cli.ok({"--json", "report", "summary"}).json();
    EXPECT_EQ(all["recordCount"], kFixture.size());
    EXPECT_EQ(all["categories"], nullptr);
    // Options given to a report still win over the stored choices.
    cli.ok({"report", "choose", "--category", "Salary"});
    EXPECT_EQ(cli.ok({"--json", "report", "summary", "--category", "Gifts"}).json()["income"], money(5000));
    EXPECT_EQ(cli.ok({"--json", "report", "summary"}).json()["income"], money(200000));
}

// Reads CSV (RFC 4180: quoted fields, doubled quotes) into rows of fields.
std::vector<std::vector<std::string>> readCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') rows.back().back() += text[++i];
            else if (c == '"') quoted = false;
            else rows.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\n') {
            rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
    return rows;
}

std::string cents(double value) { return fmt::format("{:.2f}", value); }

// Each report as CSV holds the figures its JSON holds, to the cent, one line a row under a title
// line; names a spreadsheet would run as formulas stay text.
TEST_F(CliTest, ReportsAsCsvHoldTheFiguresOfTheirJson) {
    addFixture();
    cli.ok({"add", "4", "=SUM(A1), \"x\"", "--date", "2024-04-16 10:00"});
    using Rows = std::vector<std::vector<std::string>>;
    auto expect = [&](std::vector<std::string> report, const std::function<Rows(const json&)>& fromJson) {
        SCOPED_TRACE(::testing::PrintToString(report));
        report.insert(report.end(), {"--period", "all"});
        std::vector<std::string> asJson = report;
        asJson.insert(asJson.begin(), "--json");
        const json figures = cli.ok(asJson).json();
        report.insert(report.end(), {"--format", "csv"});
        EXPECT_EQ(readCsv(cli.ok(report).out), fromJson(figures));
        asJson.erase(asJson.begin());
        asJson.insert(asJson.end(), {"--format", "json"});
        EXPECT_EQ(cli.ok(asJson).json(), figures);
    };
    auto sums = [](const json& row, std::string first) {
        const double income = row["income"], expenses = row["expenses"];
        return std::vector<std::string>{first, cents(income), cents(expenses), cents(income + expenses)};
    };
    expect({"report", "summary"}, [](const json& j) {
        return Rows{{"income", "expenses", "total", "recordCount"},
                    {cents(j["income"]), cents(j["expenses"]), cents(j["total"]), std::to_string(kFixture.size() + 1)}};
    });
    const auto byCategories = [](const json& j) {
        Rows rows{{"section", "name", "value", "fraction"}};
        for (const char* section : {"income", "expenses", "total"})
            for (const auto& item : j[section]) {
                std::string name = item["name"];
                if (name.front() == '=') name.insert(0, "'");
                rows.push_back({section, name, cents(item["value"]), fmt::format("{:.4f}", item["fraction"].get<double>())});
            }
        return rows;
    };
    expect({"report", "categories"}, byCategories);
    expect({"report", "subcategories", "Food"}, byCategories);
    expect({"report", "months"}, [&](const json& j) {
        Rows rows{{"month", "income", "expenses", "total"}};
        for (const auto& row : j["periods"]) rows.push_back(sums(row, row["month"]));
        return rows;
    });
    expect({"report", "days", "2024-04"}, [&](const json& j) {
        Rows rows{{"date", "income", "expenses", "total"}};
        for (const auto& row : j["periods"]) rows.push_back(sums(row, row["date"]));
        return rows;
    });
    expect({"report", "averages"}, [](const json& j) {
        Rows rows{{"span", "income", "expenses", "total"}};
        for (const char* span : {"daily", "weekly", "monthly", "annually"})
            rows.push_back({span, cents(j[span]["income"]), cents(j[span]["expenses"]), cents(j[span]["total"])});
        return rows;
    });
    const std::string table = cli.ok({"report", "categories", "--period", "all", "--format", "csv"}).out;
    EXPECT_NE(table.find("\"'=SUM(A1), \"\"x\"\"\""), std::string::npos) << table;
    const auto both = cli.run({"--json", "report", "summary", "--format", "csv"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_TRUE(both.out.empty());
}

// A custom period given end first is the same period: from the earlier day's start to the later
// day's end, as the custom period screen takes its two dates.
TEST_F(CliTest, ACustomPeriodGivenEndFirstIsTakenInOrder) {
    addFixture();
    cli.ok({"report", "choose", "--from", "2024-04-20", "--to", "2024-04-02"});
    const json chosen = cli.ok({"--json", "report", "choose"}).json();
    EXPECT_EQ(chosen["from"], "2024-04-02T00:00:00");
    EXPECT_EQ(chosen["to"], "2024-04-20T23:59:59");
    std::ifstream file(cli.root() / "data" / "settings.json");
    const json settings = json::parse(file);
    EXPECT_LT(settings["kKeyCustomPeriodStart"]["date"].get<double>(),
              settings["kKeyCustomPeriodEnd"]["date"].get<double>());
    const json april = cli.ok({"--json", "report", "summary"}).json();
    EXPECT_EQ(april["recordCount"], 4);
    for (const auto& order : {std::pair{"2024-04-02", "2024-04-15"}, std::pair{"2024-04-15", "2024-04-02"}}) {
        SCOPED_TRACE(order.first);
        const json summary =
            cli.ok({"--json", "report", "summary", "--from", order.first, "--to", order.second}).json();
        EXPECT_EQ(summary["recordCount"], 4);
        const json taken =
            cli.ok({"--json", "batch", "--dry-run", "--category", "Food", "--from", order.first, "--to", order.second})
                .json();
        EXPECT_EQ(taken["count"], 1);
    }
    cli.ok({"batch", "--category", "Food", "--from", "2024-03-31", "--to", "2024-03-01", "--to-category", "Gifts"});
    EXPECT_EQ(cli.ok({"--json", "batch", "--dry-run", "--category", "Gifts"}).json()["count"], 3);
}

// Stored filters whose names are no category any more (renamed or deleted in the window since it
// stored them) cover no entry: every report sums nothing and the export is refused. A filter with
// one of its names left covers that category.
TEST_F(CliTest, StoredFiltersWhoseCategoriesAreAllGoneCoverNoEntry) {
    addFixture();
    const auto settingsFile = cli.root() / "data" / "settings.json";
    const auto storeFilters = [&](const json& names) {
        json settings = json::object();
        if (std::ifstream in(settingsFile); in) settings = json::parse(in);
        settings["kKeyFilteredCategoriesNames"] = names;
        settings["kKeyExportCategoriesNames"] = names;
        std::ofstream(settingsFile) << settings.dump();
    };
    storeFilters(json::parse(R"(["Groceries","Taxi"])"));

    const json summary = cli.ok({"--json", "report", "summary", "--period", "all"}).json();
    EXPECT_EQ(summary["recordCount"], 0);
    EXPECT_EQ(summary["income"], 0.0);
    EXPECT_EQ(summary["expenses"], 0.0);
    EXPECT_EQ(summary["total"], 0.0);
    EXPECT_EQ(summary["categories"], json::parse(R"(["Groceries","Taxi"])"));
    EXPECT_EQ(cli.ok({"--json", "report", "categories", "--period", "all"}).json()["expenses"], json::array());
    EXPECT_EQ(cli.ok({"--json", "report", "months", "--period", "all"}).json()["periods"], json::array());

    const auto file = cli.root() / "export.csv";
    for (const auto& args : {std::vector<std::string>{"export"}, std::vector<std::string>{"export", "-o", file.string()}}) {
        const auto refused = cli.run(args);
        EXPECT_EQ(refused.exitCode, 1) << refused.err;
        EXPECT_NE(refused.err.find("no entries match the period and categories chosen"), std::string::npos)
            << refused.err;
        EXPECT_TRUE(refused.out.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(file));

    // One stored name left is the filter.
    storeFilters(json::parse(R"(["Groceries","Gifts"])"));
    EXPECT_EQ(cli.ok({"--json", "report", "summary", "--period", "all"}).json()["income"], money(5000));
    EXPECT_EQ(cli.ok({"--json", "export", "-o", file.string()}).json()["recordCount"], 1);
}

TEST_F(CliTest, ARefusedReportChoiceStoresNothing) {
    addFixture();
    cli.ok({"report", "choose", "--period", "thisYear", "--category", "Food"});
    const std::string before = cli.ok({"--json", "report", "choose"}).out;
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"report", "choose", "--period", "lastMonth", "--category", "Nope"}, 1, "unknown category 'Nope'"},
        {{"report", "choose", "--category", "food"}, 1, "unknown category 'food'"},
        {{"report", "choose", "--period", "someday"}, 2, "unknown period 'someday'"},
        {{"report", "choose", "--from", "2024-04-31", "--to", "2024-04-01"}, 2, "no such date"},
        {{"report", "choose", "--category", "Food", "--all-categories"}, 2, "excludes"},
    };
    for (const auto& c : cases) {
        const auto result = cli.run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.back() << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    EXPECT_EQ(cli.ok({"--json", "report", "choose"}).out, before);
}

TEST_F(CliTest, ExportThenImportWithEachPolicy) {
    addFixture();
    const auto file = (cli.root() / "journal.csv").string();
    cli.ok({"export", "--period", "all", "-o", file});
    const std::string onStdout = cli.ok({"export", "--period", "all"}).out;
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, onStdout);
    ASSERT_NE(written.find("Croissants"), std::string::npos);

    const json before = allEntries();
    const long long n = static_cast<long long>(kFixture.size());
    cli.ok({"import", file, "--policy", "join"});
    EXPECT_EQ(recordCount(), n) << "joining a journal with itself adds nothing";
    cli.ok({"import", file, "--policy", "add"});
    EXPECT_EQ(recordCount(), 2 * n);
    cli.ok({"import", file, "--policy", "replace"});
    EXPECT_EQ(recordCount(), n);
    // The same entries came back: compare everything but the identifiers.
    json after = allEntries();
    auto withoutIds = [](json entries) {
        for (auto& e : entries) e.erase("id");
        return entries;
    };
    EXPECT_EQ(withoutIds(after), withoutIds(before));

    // stdin works too; a filtered export carries only its entries.
    const std::string food = cli.ok({"export", "--period", "all", "--category", "Food"}).out;
    EXPECT_EQ(cli.run({"import", "-", "--policy", "replace"}, food).exitCode, 0);
    EXPECT_EQ(recordCount(), 3);
}

// An entry stamped now, without --date, is the entry its own export writes: joining that file
// adds nothing.
TEST_F(CliTest, AnEntryAddedNowIsFoundAgainByAJoinOfItsExport) {
    cli.ok({"add", "12.50", "Food"});
    cli.ok({"add", "+3", "Salary", "--note", "tip"});
    const auto file = (cli.root() / "now.csv").string();
    cli.ok({"export", "--period", "all", "-o", file});
    EXPECT_EQ(cli.ok({"--json", "import", file, "--policy", "join"}).json()["imported"], 0);
    EXPECT_EQ(recordCount(), 2);
}

// Files from other editors and systems import whole, nothing skipped, from a file and from stdin.
TEST_F(CliTest, ImportReadsFilesWithAByteOrderMarkOrOldMacLineEnds) {
    const std::string a = "-1.5,Food,(null),(null),2024-03-01 10:00:00";
    const std::string b = "-2,Food,Bakery,bread,2024-03-02 10:00:00";
    const std::string title = "Sum,Category,Subcategory,Note,Date";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"mark-no-title", "\xEF\xBB\xBF" + a + "\n" + b},
        {"cr-only", title + "\r" + a + "\r" + b + "\r"},
        {"mark-cr-only-no-title", "\xEF\xBB\xBF" + a + "\r" + b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = (cli.root() / (std::string(c.name) + ".csv")).string();
        std::ofstream(file, std::ios::binary) << c.text;
        for (const std::string& source : {file, std::string("-")}) {
            const auto result =
                cli.run({"--json", "import", source, "--policy", "replace", "--strict"}, source == "-" ? c.text : "");
            ASSERT_EQ(result.exitCode, 0) << result.err;
            const json report = result.json();
            EXPECT_EQ(report["imported"], 2);
            EXPECT_EQ(report["skipped"], 0);
            EXPECT_EQ(recordCount(), 2);
            EXPECT_EQ(cli.ok({"--json", "search", "bread"}).json().size(), 1u);
        }
    }
}

// Imported amounts enter in whole cents, so the journal's export imports back as the same
// entries and the file joined again adds nothing.
TEST_F(CliTest, ImportedAmountsEnterInWholeCentsAndComeBackUnchanged) {
    const auto file = (cli.root() / "odd.csv").string();
    std::ofstream(file, std::ios::binary) << "Sum,Category,Subcategory,Note,Date\n"
                                             "-1.12345678901235,Food,(null),(null),2024-03-01 10:00:00\n"
                                             "0.004,Food,(null),(null),2024-03-02 10:00:00\n"
                                             "-0.005,Food,(null),(null),2024-03-03 10:00:00\n"
                                             "12.345,Gifts,(null),(null),2024-03-04 10:00:00\n";
    cli.ok({"import", file, "--policy", "add"});
    std::multiset<double> amounts;
    for (const auto& e : allEntries()) amounts.insert(e["amount"].get<double>());
    EXPECT_EQ(amounts, (std::multiset<double>{-1.12, 0, -0.01, 12.35}));
    const json before = allEntries();
    EXPECT_EQ(cli.ok({"--json", "import", file, "--policy", "join"}).json()["imported"], 0);

    const auto exported = (cli.root() / "journal.csv").string();
    cli.ok({"export", "--period", "all", "-o", exported});
    cli.ok({"import", exported, "--policy", "replace"});
    auto withoutIds = [](json entries) {
        for (auto& e : entries) e.erase("id");
        return entries;
    };
    EXPECT_EQ(withoutIds(allEntries()), withoutIds(before));
    std::ifstream in(exported, std::ios::binary);
    const std::string first((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(cli.ok({"export", "--period", "all"}).out, first) << "the second export is the first";
}

TEST_F(CliTest, BackupNowThenListThenRestore) {
    addFixture();
    const json made = cli.ok({"--json", "backup", "now"}).json();
    const std::string name = made["name"];
    EXPECT_EQ(made["recordCount"], kFixture.size());
    EXPECT_TRUE(std::filesystem::exists(cli.cloudDocuments() / name));

    const json listed = cli.ok({"--json", "backup", "list"}).json();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["name"], name);
    EXPECT_EQ(listed[0]["recordCount"], kFixture.size());
    EXPECT_EQ(listed[0]["automatic"], false);

    cli.ok({"add", "99", "Mistake", "--date", "2024-05-01"});
    cli.ok({"backup", "restore", name, "--policy", "replace"});
    EXPECT_EQ(recordCount(), static_cast<long long>(kFixture.size()));
    EXPECT_TRUE(cli.ok({"--json", "journal", "2024-05"}).json().empty());

    const auto unknown = cli.run({"backup", "restore", "no such backup.csv", "--policy", "add"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("unknown backup"), std::string::npos) << unknown.err;
}

TEST_F(CliTest, AutomaticBackupWritesOnlyWhenDue) {
    addFixture();
    const json first = cli.ok({"--json", "backup", "auto"}).json();
    ASSERT_EQ(first["enabled"], true);
    ASSERT_TRUE(first["written"].is_string());
    const json listed = cli.ok({"--json", "backup", "list"}).json();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["automatic"], true);
    EXPECT_EQ(listed[0]["recordCount"], kFixture.size());
    EXPECT_EQ(cli.ok({"--json", "backup", "auto"}).json()["written"], nullptr);  // just written: not due
}

TEST_F(CliTest, BadInputGetsOneMessageAndANonZeroExitAndChangesNothing) {
    addFixture();
    const json before = allEntries();
    const auto missing = (cli.root() / "missing.csv").string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"categories", "Nope"}, 1, "unknown category 'Nope'"},
        {{"add", "12", "Food", "--date", "2024-13-01"}, 2, "no such date"},
        {{"add", "12", "Food", "--date", "yesterday"}, 2, "malformed date"},
        {{"add", "12.345", "Food"}, 2, "bad amount"},
        {{"add", "12a", "Food"}, 2, "bad amount"},
        {{"add", "0", "Food"}, 2, "bad amount"},
        {{"report", "summary", "--period", "someday"}, 2, "unknown period 'someday'"},
        {{"report", "summary", "--from", "2024-04-30", "--to", "2024-04"}, 2, "malformed date"},
        {{"report", "summary", "--period", "all", "--category", "Nope"}, 1, "unknown category 'Nope'"},
        {{"report", "subcategories", "Nope", "--period", "all"}, 1, "unknown category 'Nope'"},
        {{"report", "days", "April", "--period", "all"}, 2, "malformed month"},
        {{"import", missing, "--policy", "add"}, 1, "no such file"},
        {{"import", missing, "--policy", "merge"}, 2, "unknown policy 'merge'"},
        {{"journal", "2024-02", "30"}, 2, "no day 30"},
        {{"frobnicate"}, 2, ""},
    };
    for (const auto& c : cases) {
        const auto result = cli.run(c.args);
        std::string command;
        for (const auto& a : c.args) command += a + " ";
        EXPECT_EQ(result.exitCode, c.exitCode) << command << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << command << "\n" << result.err;
        EXPECT_TRUE(result.out.empty()) << command << "\n" << result.out;
    }
    EXPECT_EQ(allEntries(), before);
}

TEST_F(CliTest, CommandsRefusedForBadInputLeaveAFreshDataFolderEmpty) {
    EXPECT_EQ(cli.run({"add", "abc", "Food"}).exitCode, 2);
    EXPECT_TRUE(std::filesystem::is_empty(cli.root() / "data"));
}

}  // namespace
}  // namespace purso::testing
