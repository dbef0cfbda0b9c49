// The ledger, hledger and beancount exports, checked by the tools themselves: each reads the
// exported journal without an error, and its balance of every account is Purso's report figure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <sys/wait.h>

#include "cli/CliRunner.h"
#include "exchange/PlainTextAccountingExportService.h"

namespace purso::testing {
namespace {

using nlohmann::json;
using Balances = std::map<std::string, long long>;  // account -> cents

// Names that each tool's account syntax or the name mappings could trip over: spaces (one, two,
// at an end), colons, quotes, percent signs, Cyrillic, emoji, and pairs that a careless mapping
// would make one account ("Rent: flat" and "Rent%3A flat" for ledger, "еда" and "X--еда" for
// beancount). The exchange file writes "," as ";" and '"' as "'", so ";" and "'" in the file
// arrive as "," and '"'.
const std::vector<std::string> kCategories = {
    "Food & drinks", "Rent: flat", "Rent%3A flat", "еда",          "X--еда", "Ёлка",  "Pets 🐈",
    "Tax 13%",       "Two  spaces", " lead",      "Quote 'q'",     "Café; bar", "-",   "1st",
};
// The empty entry is written to the exchange file as "(null)" and comes back from the report as
// "No subcategory", so it stands for entries posted directly to the category's account.
const std::vector<std::string> kSubcategories = {"", "Lunch: work", "обед", "🍕 pizza", "a-b", "(x)", "Z"};
const std::vector<std::string> kNotes = {"(null)",   "",       "lunch; with Ann", "(code) paren", "*star",
                                         "  spaced ", "a 'q'", "Привет 👋",      "x | y"};

// Integer arithmetic keeps the cents exact. The sign is written apart from the digits because -5 /
// 100 is 0 and would lose it: -5 gives "-0.05", -1234 gives "-12.34".
std::string exchangeAmount(long long cents) {
    const long long m = std::llabs(cents);
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", m / 100, m % 100);
    return text;
}

// Ten years of entries, income and expenses in the same categories, from a fixed seed.
std::string generatedExchangeFile() {
    std::mt19937 random(20240503);
    std::ostringstream file;
    file << "Sum,Category,Subcategory,Note,Date";
    for (int i = 0; i < 1500; ++i) {
        // From 0.01 to 5000.00; the + 1 keeps zero amounts out. About one entry in four is
        // positive, so the same category gets both income and expenses.
        const long long cents = static_cast<long long>(random() % 500000 + 1) * (random() % 4 == 0 ? 1 : -1);
        const auto& sub = kSubcategories[random() % kSubcategories.size()];
        char date[32];
        // Days stop at 28, so each drawn date exists in its month, February included. The years
        // run from 2015 to 2024.
        std::snprintf(date, sizeof date, "%04u-%02u-%02u %02u:%02u:00", 2015 + static_cast<unsigned>(random() % 10),
                      1 + static_cast<unsigned>(random() % 12), 1 + static_cast<unsigned>(random() % 28),
                      static_cast<unsigned>(random() % 24), static_cast<unsigned>(random() % 60));
        // Values are written without CSV quoting, so an entry added to the lists above must not
        // hold a comma, which would shift the columns. The line break comes before each row, so
        // the file ends without one.
        file << '\n'
             << exchangeAmount(cents) << ',' << kCategories[random() % kCategories.size()] << ','
             << (sub.empty() ? "(null)" : sub) << ',' << kNotes[random() % kNotes.size()] << ',' << date;
    }
    return file.str();
}

// "12.50", "-100", "3.00 EUR", ' 7 "E 1"': the number in cents (two decimals at most).
long long centsOf(std::string text) {
    std::string number;
    for (const char c : text)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') number.push_back(c);
    // The sign is taken off before the split and put back at the end: "-0.50" has the whole part
    // 0, which cannot carry a minus, and still gives -50.
    const bool negative = number.starts_with('-');
    if (negative) number.erase(0, 1);
    const auto point = number.find('.');
    std::string whole = number.substr(0, point), fraction = point == std::string::npos ? "" : number.substr(point + 1);
    // Padding makes one decimal count as tens of cents ("12.5" gives 1250) and no decimals as
    // zero. Further decimals are cut, not rounded.
    fraction = (fraction + "00").substr(0, 2);
    // std::stoll throws on an empty string, hence the "0" for text such as ".50". Text without a
    // digit counts as 0.
    const long long cents = std::stoll(whole.empty() ? "0" : whole) * 100 + std::stoll(fraction);
    return negative ? -cents : cents;
}

// Only spaces are removed, not tabs or line ends. Text made of spaces alone gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The fields of a line: split at the separator, or for a comma the CSV way (quoted fields with
// doubled quotes), each without the spaces around it.
std::vector<std::string> fields(const std::string& line, char separator) {
    // Starting with one empty field means that a line without a separator is one field, and n
    // separators outside quotes give n + 1 fields.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (separator == ',' && c == '"') {
            // Inside quotes a doubled quote is one literal quote, and ++i skips its second half; a
            // lone quote opens or closes the quoting. So "a ""b""",1.00 becomes the fields a "b"
            // and 1.00. With a tab as separator, quotes are ordinary characters.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"')
                out.back().push_back(line[++i]);
            else
                quoted = !quoted;
        } else if (c == separator && !quoted) {
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    // The quotes are gone by now, so spaces at the ends of a quoted field are trimmed too.
    for (auto& field : out) field = trimmed(field);
    return out;
}

// What one command left behind. The exit code stays -1 if the command could not be started or did
// not exit normally, so it never passes for success.
struct Shell {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Makes the text one shell word. Within single quotes only the single quote itself is special, so
// each one closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// popen hands back only the standard output, so the error output goes through a file in the
// scratch folder. Each call overwrites that file, so calls sharing a folder must not run at the
// same time.
Shell shell(const std::string& command, const std::filesystem::path& scratch) {
    const auto err = scratch / "tool.stderr";
    Shell result;
    FILE* pipe = ::popen((command + " 2>" + quoted(err.string())).c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    // The output is read to its end before pclose, so a tool that prints more than the pipe holds
    // is not left blocked while this side waits for it.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code itself, and waits for the command to end;
    // only after that is the error file complete.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    result.err.assign(std::istreambuf_iterator<char>(in), {});
    return result;
}

// The name goes into the command unquoted, so it must be a plain program name.
bool installed(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Rows of "account<separator>amount", the first `skip` lines dropped; zero balances left out.
Balances parseRows(const std::string& text, char separator, std::size_t skip, bool dropRoots) {
    // Zero balances are left out here and erased in expected() as well. Without both, an account
    // whose entries cancel out would be reported as a difference.
    Balances balances;
    std::istringstream lines(text);
    std::size_t number = 0;
    for (std::string line; std::getline(lines, line); ++number) {
        // Empty lines are passed over but still counted, so `skip` refers to physical lines of the
        // output.
        if (number < skip || line.empty()) continue;
        const auto row = fields(line, separator);
        // A malformed row fails the test, but parsing goes on, so the remaining accounts are still
        // compared.
        if (row.size() != 2) {
            ADD_FAILURE() << "not an account and its balance: " << line;
            continue;
        }
        const auto& account = row[0];
        // An account without a colon is a root such as "Expenses". Its total covers all its
        // categories and has no counterpart among Purso's figures.
        if (dropRoots && account.find(':') == std::string::npos) continue;
        if (const long long cents = centsOf(row[1]); cents != 0) balances[account] += cents;
    }
    return balances;
}

// The accounts whose balances differ, "account: tool's / Purso's", one a line.
std::string differences(const Balances& tool, const Balances& purso) {
    std::string out;
    // The union of both sides, so an account that only one of them knows is listed too, as in
    // "Income:Z: -500 / none". Equal balances give an empty string, which is what the test
    // expects.
    std::set<std::string> accounts;
    for (const auto& item : tool) accounts.insert(item.first);
    for (const auto& item : purso) accounts.insert(item.first);
    for (const auto& account : accounts) {
        const auto a = tool.find(account), b = purso.find(account);
        const auto text = [](auto it, const Balances& m) { return it == m.end() ? std::string("none") : std::to_string(it->second); };
        if (a == tool.end() || b == purso.end() || a->second != b->second)
            out += account + ": " + text(a, tool) + " / " + text(b, purso) + "\n";
    }
    return out;
}

// Holds either what a tool computed or what Purso reports, in the same shape, so the two can be
// compared map by map. The asset account belongs in both maps.
struct ToolBalances {
    Balances categories;  // by Side:Category, children included
    Balances accounts;    // every account's own postings
};

class AccountingExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto file = cli.root() / "generated.csv";
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete when the import reads it.
        std::ofstream(file, std::ios::binary) << generatedExchangeFile();
        cli.ok({"import", file.string(), "--policy", "add"});
        // What the exchange file cannot carry: semicolons and apostrophes.
        cli.ok({"add", "12.34", "semi;colon 'apos'", "--sub", "a;b", "--note", "x; y, z \"q\" \\", "--date", "2019-06-01"});
        // The same category now has an expense and an income. The expense of 2019 falls inside the
        // test's second period and this entry of 2016 before it. The second test looks for the
        // expense as -12.34.
        cli.ok({"add", "+56.78", "semi;colon 'apos'", "--note", "(paid); \"ok\"", "--date", "2016-02-29"});
    }

    // Purso's figures for the period, as the accounts of `format` should hold them: an amount
    // of the journal is the negated balance of its category account and the asset account's
    // balance is the total.
    ToolBalances expected(AccountingFormat format, const std::vector<std::string>& period) {
        ToolBalances result;
        // The report gives amounts as floating-point numbers, so they are rounded, not truncated,
        // to cents, then negated: -12.34 becomes 1234 under Expenses, 56.78 becomes -5678 under
        // Income. A name mapped to an account already taken fails the test instead of being summed
        // into it.
        const auto add = [](Balances& balances, const std::string& account, double value) {
            // Distinct names must be distinct accounts.
            EXPECT_TRUE(balances.emplace(account, -std::llround(value * 100)).second) << account << " twice";
        };
        const auto side = [](const char* section) { return std::string(section) == "income" ? "Income:" : "Expenses:"; };
        auto args = std::vector<std::string>{"--json", "report", "categories"};
        args.insert(args.end(), period.begin(), period.end());
        const json categories = cli.ok(args).json();
        // A set, because a category with both income and expenses appears in both sections. Asking
        // for its subcategories twice would add the same accounts twice and fail in `add`.
        std::set<std::string> names;
        for (const char* section : {"income", "expenses"})
            for (const auto& item : categories[section]) {
                add(result.categories, side(section) + accountingComponent(format, item["name"].get<std::string>()), item["value"]);
                names.insert(item["name"].get<std::string>());
            }
        for (const auto& name : names) {
            args = {"--json", "report", "subcategories", name};
            args.insert(args.end(), period.begin(), period.end());
            const json subcategories = cli.ok(args).json();
            for (const char* section : {"income", "expenses"})
                for (const auto& item : subcategories[section]) {
                    std::string account = side(section) + accountingComponent(format, name);
                    // Entries without a subcategory are posted to the category's own account, so
                    // they add no third level.
                    if (item["name"] != "No subcategory") account += ":" + accountingComponent(format, item["name"].get<std::string>());
                    add(result.accounts, account, item["value"]);
                }
        }
        args = {"--json", "report", "summary"};
        args.insert(args.end(), period.begin(), period.end());
        // Not negated, unlike the categories: the asset account moves with the entries, so an
        // expense of 12.34 lowers it by 1234.
        const long long total = std::llround(cli.ok(args).json()["total"].get<double>() * 100);
        result.categories["Assets:Purso"] = result.accounts["Assets:Purso"] = total;
        std::erase_if(result.categories, [](const auto& item) { return item.second == 0; });
        std::erase_if(result.accounts, [](const auto& item) { return item.second == 0; });
        return result;
    }

    CliRunner cli;
};

// For each tool and period the journal is exported once and queried twice, with categories summed
// over their subcategories and with each account alone. An amount posted under the wrong
// subcategory would pass the first comparison but not the second.
TEST_F(AccountingExportTest, EachToolReadsTheExportAndItsBalancesAreThoseOfTheReports) {
    struct Tool {
        const char* format;
        AccountingFormat kind;
        const char* program;
        std::vector<std::string> options;  // of the export
    };
    const std::vector<Tool> tools = {
        {"hledger", AccountingFormat::hledger, "hledger", {}},
        {"ledger", AccountingFormat::ledger, "ledger", {"--commodity", "EUR"}},
        {"beancount", AccountingFormat::beancount, "bean-check", {}},
    };
    // The second period starts and ends in the middle of the data, so the export and the reports
    // must agree on which entries lie within the dates.
    const std::vector<std::vector<std::string>> periods = {{"--period", "all"},
                                                           {"--from", "2017-03-15", "--to", "2021-11-02"}};
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.format);
        // A missing tool fails the test instead of skipping it, and the other tools are still
        // checked. Beancount needs two programs: bean-check validates, bean-query gives the
        // balances.
        if (!installed(tool.program) || (tool.kind == AccountingFormat::beancount && !installed("bean-query"))) {
            ADD_FAILURE() << tool.program << " is not installed: run scripts/bootstrap, which installs it";
            continue;
        }
        for (const auto& period : periods) {
            SCOPED_TRACE(period.back());
            const auto file = (cli.root() / (std::string("export.") + tool.format)).string();
            auto args = std::vector<std::string>{"export", "--format", tool.format, "-o", file};
            args.insert(args.end(), period.begin(), period.end());
            args.insert(args.end(), tool.options.begin(), tool.options.end());
            cli.ok(args);
            const std::string f = quoted(file);
            ToolBalances actual;
            std::vector<Shell> runs;
            // Each case keeps its runs for the checks below and parses runs.back() right after the
            // push, before another run takes that place.
            switch (tool.kind) {
                case AccountingFormat::hledger:
                    // The depth of 2 folds subcategories into Side:Category. The first line of the
                    // CSV is its header, hence the skip of 1.
                    runs.push_back(shell("hledger -f " + f + " bal -O csv --flat --no-total -E --depth 2", cli.root()));
                    actual.categories = parseRows(runs.back().out, ',', 1, false);
                    runs.push_back(shell("hledger -f " + f + " bal -O csv --flat --no-total -E", cli.root()));
                    actual.accounts = parseRows(runs.back().out, ',', 1, false);
                    break;
                case AccountingFormat::ledger:
                    runs.push_back(shell("ledger -f " + f +
                                             " bal --no-total --empty --depth 2 --balance-format "
                                             "'%(account)\\t%(quantity(scrub(display_total)))\\n'",
                                         cli.root()));
                    // The format string prints bare rows, so no header is skipped. This listing
                    // has the root accounts as rows of their own, which are dropped.
                    actual.categories = parseRows(runs.back().out, '\t', 0, true);
                    runs.push_back(shell("ledger -f " + f +
                                             " bal --flat --no-total --empty --balance-format "
                                             "'%(account)\\t%(quantity(scrub(amount)))\\n'",
                                         cli.root()));
                    // Roots are kept here: an amount posted directly to one would be an error and
                    // has to show up as a difference.
                    actual.accounts = parseRows(runs.back().out, '\t', 0, false);
                    break;
                case AccountingFormat::beancount:
                    // Run for its verdict alone: its exit code and messages are checked below, its
                    // output is not parsed.
                    runs.push_back(shell("bean-check " + f, cli.root()));
                    runs.push_back(shell("bean-query -f csv " + f +
                                             " 'select root(account, 2) as a, sum(number) as n group by a'",
                                         cli.root()));
                    actual.categories = parseRows(runs.back().out, ',', 1, false);
                    runs.push_back(shell("bean-query -f csv " + f + " 'select account, sum(number) as n group by account'",
                                         cli.root()));
                    actual.accounts = parseRows(runs.back().out, ',', 1, false);
                    break;
            }
            for (const auto& run : runs) {
                EXPECT_EQ(run.exitCode, 0) << run.err;
                // A warning counts as a failure even when the tool exits with 0.
                EXPECT_EQ(run.err, "") << "the tool complained";
            }
            const auto want = expected(tool.kind, period);
            // Guards against a comparison of nearly empty maps, which would agree without proving
            // anything. The generated names allow 14 categories by 7 subcategories on two sides,
            // 196 accounts.
            EXPECT_GT(want.accounts.size(), 40u) << "the fixture spreads over many accounts";
            EXPECT_EQ(differences(actual.categories, want.categories), "");
            EXPECT_EQ(differences(actual.accounts, want.accounts), "");
        }
    }
}

TEST_F(AccountingExportTest, AccountAndCommodityAreCheckedAndTheAmountFormatNamesTheDefault) {
    // No output file is given, so the journal arrives on the standard output, where the checks
    // below search it.
    const auto exported = [&](std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
        args.insert(args.begin(), {"export", "--period", "all"});
        return cli.run(args, {}, RunOptions{.environment = environment});
    };
    // Refused before anything is written: exit 2 and one message.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--account", "Assets:Bank"},                                      // the exchange file has no accounts
             {"--format", "beancount", "--account", "Wallet:Cash"},             // no root account
             {"--format", "beancount", "--account", "Assets:cash"},             // no capital
             {"--format", "beancount", "--commodity", "eur"},                   //
             {"--format", "ledger", "--account", "Assets:Two  spaces"},         // would end the name
             {"--format", "hledger", "--account", "Assets:semi;colon"},         //
             {"--format", "ledger", "--commodity", "E\"UR"},                    //
             {"--format", "qif"},                                               //
         }) {
        // The last argument is the value expected to be refused, so it names the failing case.
        SCOPED_TRACE(args.back());
        const auto result = exported(args);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // The plain amount format names no currency; the currency format names the locale's.
    const auto ledger = exported({"--format", "ledger", "--account", "Assets:Bank:Main account"});
    ASSERT_EQ(ledger.exitCode, 0) << ledger.err;
    // The line break right after the number shows that no commodity follows. The two spaces
    // matter, since ledger takes a single space as part of the account's name.
    EXPECT_NE(ledger.out.find("\n    Assets:Bank:Main account  -12.34\n"), std::string::npos);
    EXPECT_NE(exported({"--format", "beancount"}).out.find("  Assets:Purso  -12.34 XXX\n"), std::string::npos);
    // The setting stays in force for the later runs of this runner, so the checks of the plain
    // format have to come before it.
    cli.ok({"settings", "set", "amountFormat", "currency"});
    const auto euro = exported({"--format", "ledger"}, {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"});
    EXPECT_NE(euro.out.find("  Assets:Purso  -12.34 EUR\n"), std::string::npos) << euro.out.substr(0, 400);
    // A commodity given on the command line takes precedence over the locale's, and one with a
    // space or a digit has to stand in quotes in the journal.
    EXPECT_NE(exported({"--format", "hledger", "--commodity", "€ 1"}).out.find("  Assets:Purso  -12.34 \"€ 1\"\n"),
              std::string::npos);
}

}  // namespace
}  // namespace purso::testing
