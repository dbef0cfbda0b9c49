#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ExportService.h"
#include "model/Record.h"

namespace purso {

// The plain-text accounting journals an export can write besides the exchange file.
enum class AccountingFormat { ledger, hledger, beancount };

// Every entry becomes one dated transaction of two postings: the entry's category account
// (`Expenses:Category[:Subcategory]` for an amount of 0 or less, `Income:Category[:Subcategory]`
// for a positive one; an entry without a subcategory posts to the category's own account) takes
// the amount with its sign turned, the asset account takes the amount as the journal holds it.
// So an expense of 12.50 raises Expenses:Food by 12.50 and lowers the assets by 12.50, an income
// lowers its Income account, as double-entry books keep them, and the asset account's balance is
// the journal's total. Amounts are whole cents, rounded as the reports round them, written with
// a point and two decimals; the note is the transaction's description.
//
// Names become account components that each tool reads back as one component, and distinct
// names stay distinct (the mappings below can be undone):
// - ledger and hledger: the name as it is, except that "%", ":", ";", control characters, the
//   no-break space and every space that is not a single space between two other characters are
//   written as "%" and the two hexadecimal digits of each of their UTF-8 bytes ("Rent: flat" ->
//   "Rent%3A flat"). An empty name is "%".
// - beancount (components start with a capital or a digit and hold letters, digits and "-"
//   only): ASCII letters and digits, Latin letters from U+00C0 to U+024F, the Greek and the
//   Cyrillic alphabets stay; every other character is "-", its code point in hexadecimal, "-"
//   ("Café & bar" -> "Café-20--26--20-bar", "-" itself -> "-2D-"). A name whose first character
//   is not a capital or a digit of those sets gets the prefix "X--", which no other name's form
//   starts with ("еда" -> "X--еда").
//
// Descriptions: ledger and hledger read a transaction's description to the end of its line and
// hledger ends it at a semicolon, so control characters become spaces, a semicolon becomes the
// full-width "；", and a description that starts with "(" (a transaction code to both tools) is
// put after an empty code "()". Beancount's is a quoted string with "\" and the double quote
// escaped, control characters as spaces.
struct AccountingOptions {
    AccountingFormat format = AccountingFormat::ledger;
    std::string account = "Assets:Purso";  // the asset account every transaction balances against
    std::string commodity;  // after every amount; empty: bare numbers (ledger and hledger only)
};

// The account component a category or subcategory name becomes in the format.
std::string accountingComponent(AccountingFormat format, std::string_view name);

// Why the tool of the format would not read the account or the commodity as given, or nothing
// when it would. Beancount's account must start with one of its five root accounts (Assets,
// Liabilities, Equity, Income, Expenses); its commodity is a capital, then up to 22 capitals,
// digits or "'._-", ending in a capital or a digit (at least two characters). Ledger's and
// hledger's commodity is quoted where it holds more than ASCII letters; it may not hold a double
// quote or a control character.
std::optional<std::string> accountingAccountProblem(AccountingFormat format, std::string_view account);
std::optional<std::string> accountingCommodityProblem(AccountingFormat format, std::string_view commodity);

// Writes the journal of the entries, made as the exchange export makes its file: on the
// background queue, into one buffer, progress and completion on the main queue.
class PlainTextAccountingExportService final : public FileExportService {
public:
    using Error = ExportServiceError;

    // The options must have passed the checks above.
    PlainTextAccountingExportService(AccountingOptions options, BackgroundQueue& background, MainQueue& main)
        : FileExportService(background, main), options_(std::move(options)) {}

    // The journal's bytes, made on the caller's thread.
    std::expected<std::string, Error> makeFile(const std::vector<Record>& records, ExportOrder order,
                                               const Progress& progress) const override;

private:
    AccountingOptions options_;
};

}  // namespace purso
