// entry show|edit|delete: one entry by its identifier, as the entry screen shows, changes and
// deletes it.
#include <fmt/core.h>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Selection.h"
#include "model/JournalValues.h"
#include "model/Rounding.h"

namespace purso::cli {

namespace {

// What `edit` changes, read and checked before the data folder is opened.
struct Changes {
    std::optional<double> amount;
    std::optional<std::string> category;
    std::optional<std::string> subcategory;
    std::optional<std::optional<std::string>> note;  // an empty note removes it
    std::optional<TimeStamp> date;
};

Parsed<Changes> parseChanges(const EntryArguments& arguments) {
    Changes changes;
    if (arguments.amount) {
        const auto amount = parseAmount(*arguments.amount);
        if (!amount) return std::unexpected(amount.error());
        // Stored in whole cents, as the exchange file writes it back.
        const double cents = roundToFractionDigits(*amount, 2);
        if (!isStorableAmount(cents) || cents == 0)
            return std::unexpected(fmt::format("bad amount '{}': not an amount an entry can hold", *arguments.amount));
        changes.amount = cents;
    }
    if (arguments.category) {
        auto name = parseName(*arguments.category, "category");
        if (!name) return std::unexpected(name.error());
        changes.category = *name;
    }
    if (arguments.subcategory) {
        auto name = parseName(*arguments.subcategory, "subcategory");
        if (!name) return std::unexpected(name.error());
        changes.subcategory = *name;
    }
    if (arguments.note)
        changes.note = arguments.note->empty() ? std::nullopt : std::optional<std::string>(*arguments.note);
    if (arguments.date) {
        const auto date = parseDateTime(*arguments.date);
        if (!date) return std::unexpected(date.error());
        changes.date = *date;
    }
    if (!changes.amount && !changes.category && !changes.subcategory && !arguments.withoutSubcategory &&
        !changes.note && !changes.date)
        return std::unexpected(std::string(
            "nothing to change: give --amount, --category, --subcategory, --without-subcategory, --note or --date"));
    return changes;
}

void printEntry(Session& session, const Record& record) {
    if (session.json) return printJson(recordJson(record));
    const auto& data = record.data;
    const auto amount = session.context().amounts().amountText(data.amount);
    fmt::print("id           {}\n", record.id.rawValue());
    fmt::print("date         {}\n", isoDateTime(data.date).replace(10, 1, " "));
    fmt::print("amount       {}\n", signedAmount(amount, data.amount > 0));
    fmt::print("category     {}\n", data.category->data.name);
    if (data.subcategory) fmt::print("subcategory  {}\n", data.subcategory->data.name);
    if (data.note) fmt::print("note         {}\n", *data.note);
}

}  // namespace

int entryCommand(Session& session, const EntryArguments& arguments) {
    if (arguments.id.empty()) return fail(kUsageError, "the entry needs its identifier, as --json lists print it");
    Changes changes;
    if (arguments.action == "edit") {
        auto parsed = parseChanges(arguments);
        if (!parsed) return fail(kUsageError, parsed.error());
        changes = std::move(*parsed);
    }

    auto& context = session.context();
    auto& controller = context.controller();
    auto& storage = context.dependencies().storage();
    const Identifier<Record> id(arguments.id);
    const auto found = storage.record(id);
    if (!found) {
        if (found.error() == StorageError::gettingObjectByIdFailed)
            return fail(kUsageError, fmt::format("no entry '{}' in this journal", arguments.id));
        return fail(kFailure, "the entry could not be read: " + storeFailure(storage));
    }

    if (arguments.action == "show") {
        printEntry(session, *found);
        return 0;
    }

    if (arguments.action == "delete") {
        if (auto done = controller.deleteRecord(found->id); !done)
            return fail(kFailure, "the entry could not be deleted: " + storeFailure(storage));
        if (session.json) printJson({{"deleted", recordJson(*found)}});
        else fmt::print("deleted {}  {}\n", isoDateTime(found->data.date).replace(10, 1, " "),
                        recordLine(*found, context.amounts()));
        return 0;
    }

    Record::Data data = found->data;
    if (changes.amount) data.amount = *changes.amount;
    if (changes.note) data.note = *changes.note;
    if (changes.date) data.date = *changes.date;
    if (changes.category) {
        const auto categories = controller.categories();
        if (!categories) return fail(kFailure, "the categories could not be read");
        const auto category = findNamed(*categories, *changes.category);
        if (!category) return fail(kUsageError, fmt::format("unknown category '{}'", *changes.category));
        // A subcategory belongs to its category: another category leaves the entry without one,
        // unless one of it is named.
        if (category->id != data.category->id) data.subcategory.reset();
        data.category = *category;
    }
    if (arguments.withoutSubcategory) data.subcategory.reset();
    if (changes.subcategory) {
        const auto subcategories = controller.subcategories(data.category->id);
        if (!subcategories) return fail(kFailure, "the subcategories could not be read");
        const auto subcategory = findNamed(*subcategories, *changes.subcategory);
        if (!subcategory)
            return fail(kUsageError, fmt::format("unknown subcategory '{}' of '{}'", *changes.subcategory,
                                                 data.category->data.name));
        data.subcategory = *subcategory;
    }
    if (auto done = controller.updateRecord(found->id, data); !done)
        return fail(kFailure, "the entry could not be changed: " + storeFailure(storage));
    const auto changed = storage.record(found->id);
    if (!changed) return fail(kFailure, "the entry was changed but could not be read back: " + storeFailure(storage));
    printEntry(session, *changed);
    return 0;
}

}  // namespace purso::cli
