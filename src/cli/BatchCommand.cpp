// batch: many entries moved to another category (and subcategory) at once, as the batch changes
// screen moves them: the entries of one category, narrowed by a subcategory (or to those without
// one), a note text and a period, and the change applied to exactly those in one store transaction.
#include <fmt/core.h>

#include <algorithm>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Selection.h"
#include "model/JournalValues.h"
#include "text/LocalizedText.h"

namespace purso::cli {

namespace {

// The stored category and, when a name is given, its subcategory, found by exact name (under
// canonical equivalence). A name the
// journal does not hold is an error: it never widens the entries taken.
struct Names {
    Category category;
    std::optional<Subcategory> subcategory;
};

struct Lookup {
    int exitCode = 0;
    std::optional<Names> names;
};

Lookup findNames(SqliteStore& storage, const std::string& category,
                 const std::optional<std::string>& subcategory) {
    const auto categories = storage.categories();
    if (!categories) return {fail(kFailure, "the categories could not be read"), std::nullopt};
    const auto found = findNamed(*categories, category);
    if (!found) return {fail(kUsageError, fmt::format("unknown category '{}'", category)), std::nullopt};
    Names names{*found, std::nullopt};
    if (subcategory) {
        const auto subcategories = storage.subcategories(found->id);
        if (!subcategories) return {fail(kFailure, "the subcategories could not be read"), std::nullopt};
        const auto sub = findNamed(*subcategories, *subcategory);
        if (!sub)
            return {fail(kUsageError, fmt::format("unknown subcategory '{}' of '{}'", *subcategory, category)),
                    std::nullopt};
        names.subcategory = *sub;
    }
    return {0, names};
}

}  // namespace

int batchCommand(Session& session, const BatchArguments& arguments) {
    // Everything given is checked before the data folder is opened.
    const auto category = parseName(arguments.category, "category");
    if (!category) return fail(kUsageError, category.error());
    std::optional<std::string> subcategory;
    if (arguments.subcategory) {
        auto name = parseName(*arguments.subcategory, "subcategory");
        if (!name) return fail(kUsageError, name.error());
        subcategory = *name;
    }
    std::optional<std::string> toCategory;
    if (arguments.toCategory) {
        auto name = parseName(*arguments.toCategory, "new category");
        if (!name) return fail(kUsageError, name.error());
        toCategory = *name;
    }
    std::optional<std::string> toSubcategory;
    if (arguments.toSubcategory) {
        if (!toCategory) return fail(kUsageError, "a new subcategory needs its new category: --to-category");
        auto name = parseName(*arguments.toSubcategory, "new subcategory");
        if (!name) return fail(kUsageError, name.error());
        toSubcategory = *name;
    }
    if (!toCategory && !arguments.dryRun)
        return fail(kUsageError, "the change needs its new category: --to-category (or --dry-run to count)");
    const auto period = parsePeriodOptions(arguments.period);
    if (!period) return fail(kUsageError, period.error());

    auto& context = session.context();
    auto& storage = context.dependencies().storage();
    const auto from = findNames(storage, *category, subcategory);
    if (!from.names) return from.exitCode;
    std::optional<Names> to;
    if (toCategory) {
        const auto found = findNames(storage, *toCategory, toSubcategory);
        if (!found.names) return found.exitCode;
        to = found.names;
    }

    BatchFetchPredicate predicate{from.names->category.id, SubcategoryChoice::any(), std::nullopt, arguments.note};
    if (from.names->subcategory) predicate.subcategory = SubcategoryChoice::one(from.names->subcategory->id);
    else if (arguments.withoutSubcategory) predicate.subcategory = SubcategoryChoice::none();
    // A named period is resolved now, as the screen resolves it at every reload; no period takes
    // entries of every date.
    if (*period) predicate.interval = context.controller().predicate(**period, std::nullopt).interval;

    const auto records = storage.batchRecords(predicate);
    if (!records) return fail(kFailure, "the entries could not be read: " + storeFailure(storage));
    const auto count = static_cast<std::int64_t>(records->size());

    if (arguments.dryRun) {
        if (session.json) {
            // Newest first, as the journal lists them; the store answers in no order.
            auto listed = *records;
            std::stable_sort(listed.begin(), listed.end(),
                             [](const Record& a, const Record& b) { return a.data.date > b.data.date; });
            nlohmann::json entries = nlohmann::json::array();
            for (const auto& record : listed) entries.push_back(recordJson(record));
            printJson({{"count", count}, {"entries", entries}});
        } else {
            fmt::print("{}\n", localizedFormat("Plurals", "records", {count}));
        }
        return 0;
    }

    if (!records->empty()) {
        const auto subcategoryId =
            to->subcategory ? std::optional(to->subcategory->id) : std::optional<Identifier<Subcategory>>();
        const auto done = storage.applyBatchChange(to->category.id, subcategoryId, *records);
        if (!done) return fail(kFailure, "the entries changed while they were being moved; nothing was moved");
        if (!*done) return fail(kFailure, "the entries could not be moved: " + storeFailure(storage));
    }
    if (session.json) {
        printJson({{"moved", count},
                   {"category", to->category.data.name},
                   {"subcategory", to->subcategory ? nlohmann::json(to->subcategory->data.name) : nlohmann::json(nullptr)}});
    } else {
        fmt::print("moved {} to {}\n", localizedFormat("Plurals", "records", {count}),
                   to->category.data.name + (to->subcategory ? ": " + to->subcategory->data.name : ""));
    }
    return 0;
}

}  // namespace purso::cli
