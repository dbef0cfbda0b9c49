// report choose: the report's saved period and category filter, stored from the command line.
#include <fmt/core.h>

#include <algorithm>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Selection.h"
#include "text/LocalizedText.h"

namespace purso::cli {

namespace {

// Each name once, in the order given: the window's filter holds a category's name once.
std::vector<std::string> withoutRepeats(const std::vector<std::string>& names) {
    std::vector<std::string> unique;
    for (const auto& name : names)
        if (std::find(unique.begin(), unique.end(), name) == unique.end()) unique.push_back(name);
    return unique;
}

}  // namespace

int reportChooseCommand(Session& session, const ReportChoiceArguments& arguments) {
    const auto period = parsePeriodOptions(arguments.selection);
    if (!period) return fail(kUsageError, period.error());

    // Everything is checked before anything is stored: an unknown name stores no period either.
    const auto& names = arguments.selection.categories;
    const auto checked = resolveSelection(session, *period, names, Purpose::report);
    if (!checked) return fail(kFailure, checked.error());

    auto& settings = session.context().dependencies().settingsStorage();
    if (*period) settings.storePeriodType(**period, Purpose::report);
    if (!names.empty()) {
        // Stored as the journal spells them, which is how the saved filter is matched.
        const auto stored = session.context().dependencies().storage().categories();
        if (!stored) return fail(kFailure, "the categories could not be read");
        std::vector<std::string> spelled;
        for (const auto& name : names)
            if (const auto found = findNamed(*stored, name)) spelled.push_back(found->data.name);
        settings.storeCategoryNames(withoutRepeats(spelled), Purpose::report);
    }
    else if (arguments.allCategories)
        settings.storeCategoryNames(std::nullopt, Purpose::report);

    // The choices as the report now reads them.
    const auto stored = resolveSelection(session, std::nullopt, {}, Purpose::report);
    if (!stored) return fail(kFailure, stored.error());
    if (session.json) {
        printJson(selectionJson(*stored));
        return 0;
    }
    std::string text = selectionHeading(session, *stored);
    if (!stored->categoryNames)
        text += fmt::format("\n{}: {}", localizedText("ReportFlow", "categories"),
                            localizedText("ReportFlow", "allCategories"));
    fmt::print("{}\n", text);
    return 0;
}

}  // namespace purso::cli
