// categories add|rename|delete|merge: the category editing screens' changes, with their rules:
// names without surrounding white space, composed, and never two of one name (within the journal
// for categories, within their category for subcategories); a deletion that would take entries
// with it only when asked to.
#include <fmt/core.h>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Selection.h"
#include "text/LocalizedText.h"

namespace purso::cli {

namespace {

std::string entriesText(std::int64_t count) { return localizedFormat("Plurals", "records", {count}); }

nlohmann::json optionalJson(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// "Food" or "Food: Lunch", as the journal's rows name an entry's place.
std::string placeText(const std::string& category, const std::optional<std::string>& subcategory) {
    return subcategory ? category + ": " + *subcategory : category;
}

// The names the command was given, checked before the data folder is opened.
struct Given {
    std::string category;
    std::optional<std::string> subcategory;
    std::optional<std::string> other;  // rename's new name, merge's category that stays
};

Parsed<Given> givenNames(const CategoryEditArguments& arguments) {
    Given given;
    auto category = parseName(arguments.category, "category");
    if (!category) return std::unexpected(category.error());
    given.category = *category;
    if (arguments.subcategory) {
        auto subcategory = parseName(*arguments.subcategory, "subcategory");
        if (!subcategory) return std::unexpected(subcategory.error());
        given.subcategory = *subcategory;
    }
    if (arguments.action == "rename" || arguments.action == "merge") {
        auto other = parseName(arguments.other.value_or(""), arguments.subcategory ? "subcategory" : "category");
        if (!other) return std::unexpected(other.error());
        given.other = *other;
    }
    return given;
}

// A store refusal after the checks: another program changed the journal meanwhile, or the
// store failed.
int storeRefused(SqliteStore& storage, StorageError error, std::string_view what) {
    if (error == StorageError::anObjectWithTheSameNameAlreadyExists)
        return fail(kUsageError, fmt::format("{}: the name is taken", what));
    return fail(kFailure, fmt::format("{}: {}", what, storeFailure(storage)));
}

}  // namespace

int categoryEditCommand(Session& session, const CategoryEditArguments& arguments) {
    const auto given = givenNames(arguments);
    if (!given) return fail(kUsageError, given.error());

    auto& context = session.context();
    auto& controller = context.controller();
    auto& storage = context.dependencies().storage();
    const auto categories = controller.categories();
    if (!categories) return fail(kFailure, "the categories could not be read");
    const auto category = findNamed(*categories, given->category);
    const auto& action = arguments.action;

    if (action == "add" && !given->subcategory) {
        if (category) return fail(kUsageError, fmt::format("a category '{}' already exists", category->data.name));
        if (auto done = controller.createCategory(given->category); !done)
            return storeRefused(storage, done.error(), "the category could not be added");
        if (session.json) printJson({{"category", given->category}, {"subcategory", nullptr}});
        else fmt::print("added category {}\n", given->category);
        return 0;
    }

    if (!category) return fail(kUsageError, fmt::format("unknown category '{}'", given->category));

    if (action == "merge") {
        const auto into = findNamed(*categories, *given->other);
        if (!into) return fail(kUsageError, fmt::format("unknown category '{}'", *given->other));
        if (into->id == category->id) return fail(kUsageError, "a category cannot be merged into itself");
        const auto count = controller.categoryRecordsCount(category->id);
        if (!count) return fail(kFailure, "the entries could not be counted: " + storeFailure(storage));
        if (auto done = storage.mergeCategory(category->id, into->id); !done)
            return storeRefused(storage, done.error(), "the categories could not be merged");
        if (session.json)
            printJson({{"category", into->data.name}, {"mergedFrom", category->data.name}, {"movedEntries", *count}});
        else
            fmt::print("merged {} into {}: moved {}\n", category->data.name, into->data.name, entriesText(*count));
        return 0;
    }

    std::optional<Subcategory> subcategory;
    if (given->subcategory) {
        const auto subcategories = controller.subcategories(category->id);
        if (!subcategories) return fail(kFailure, "the subcategories could not be read");
        subcategory = findNamed(*subcategories, *given->subcategory);
        if (action == "add") {
            if (subcategory)
                return fail(kUsageError, fmt::format("a subcategory '{}' of '{}' already exists",
                                                     subcategory->data.name, category->data.name));
            if (auto done = controller.createSubcategory(*given->subcategory, category->id); !done)
                return storeRefused(storage, done.error(), "the subcategory could not be added");
            if (session.json) printJson({{"category", category->data.name}, {"subcategory", *given->subcategory}});
            else fmt::print("added subcategory {}\n", placeText(category->data.name, given->subcategory));
            return 0;
        }
        if (!subcategory)
            return fail(kUsageError,
                        fmt::format("unknown subcategory '{}' of '{}'", *given->subcategory, category->data.name));
        // A rename takes the names of the others, and its own, as taken: as the window does.
        if (action == "rename" && findNamed(*subcategories, *given->other))
            return fail(kUsageError,
                        fmt::format("a subcategory '{}' of '{}' already exists", *given->other, category->data.name));
    } else if (action == "rename" && findNamed(*categories, *given->other)) {
        return fail(kUsageError, fmt::format("a category '{}' already exists", *given->other));
    }

    const std::optional<std::string> subcategoryName =
        subcategory ? std::optional(subcategory->data.name) : std::nullopt;
    const std::string what = subcategory ? "subcategory" : "category";

    if (action == "rename") {
        const auto done = subcategory ? controller.renameSubcategory(subcategory->id, *given->other)
                                      : controller.renameCategory(category->id, *given->other);
        if (!done) return storeRefused(storage, done.error(), fmt::format("the {} could not be renamed", what));
        const std::string newCategory = subcategory ? category->data.name : *given->other;
        const std::optional<std::string> newSubcategory = subcategory ? given->other : std::nullopt;
        if (session.json)
            printJson({{"category", newCategory},
                       {"subcategory", optionalJson(newSubcategory)},
                       {"oldName", subcategory ? subcategory->data.name : category->data.name}});
        else
            fmt::print("renamed {} {} to {}\n", what, placeText(category->data.name, subcategoryName),
                       placeText(newCategory, newSubcategory));
        return 0;
    }

    // delete: its entries go with it, so it takes them only when told to.
    const auto count = subcategory ? controller.subcategoryRecordsCount(subcategory->id)
                                   : controller.categoryRecordsCount(category->id);
    if (!count) return fail(kFailure, "the entries could not be counted: " + storeFailure(storage));
    if (*count > 0 && !arguments.withEntries)
        return fail(kUsageError,
                    fmt::format("the {} '{}' holds {}: --with-entries deletes them with it", what,
                                placeText(category->data.name, subcategoryName), entriesText(*count)));
    const auto done =
        subcategory ? controller.deleteSubcategory(subcategory->id) : controller.deleteCategory(category->id);
    if (!done) return storeRefused(storage, done.error(), fmt::format("the {} could not be deleted", what));
    if (session.json)
        printJson({{"category", category->data.name}, {"subcategory", optionalJson(subcategoryName)},
                   {"deletedEntries", *count}});
    else
        fmt::print("deleted {} {} and {}\n", what, placeText(category->data.name, subcategoryName),
                   entriesText(*count));
    return 0;
}

}  // namespace purso::cli
