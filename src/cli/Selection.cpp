#include "cli/Selection.h"

#include <fmt/format.h>

#include <algorithm>
#include <unicode/locid.h>

#include "cli/Output.h"
#include "text/LocalizedText.h"

namespace purso::cli {

Parsed<std::optional<PeriodType>> parsePeriodOptions(const SelectionArguments& arguments) {
    if (arguments.period) {
        auto type = parsePeriodName(*arguments.period);
        if (!type) return std::unexpected(type.error());
        return std::optional(*type);
    }
    if (arguments.from && arguments.to) {
        auto type = customPeriod(*arguments.from, *arguments.to);
        if (!type) return std::unexpected(type.error());
        return std::optional(*type);
    }
    return std::optional<PeriodType>();
}

Parsed<Selection> resolveSelection(Session& session, const std::optional<PeriodType>& period,
                                   const std::vector<std::string>& categories, Purpose purpose) {
    auto& context = session.context();
    auto& settings = context.dependencies().settingsStorage();
    Selection selection;
    selection.periodType = period ? *period : settings.storedPeriodType(purpose);
    if (!categories.empty()) {
        const auto stored = context.dependencies().storage().categories();
        if (!stored) return std::unexpected(std::string("the categories could not be read"));
        std::vector<std::string> names;
        for (const auto& name : categories) {
            const auto found = findNamed(*stored, name);
            if (!found) return std::unexpected(fmt::format("unknown category '{}'", name));
            names.push_back(found->data.name);
        }
        selection.categoryNames = std::move(names);
    } else {
        selection.categoryNames = settings.storedCategoryNames(purpose);
    }
    selection.predicate = context.controller().predicate(selection.periodType, selection.categoryNames);
    // Names matching every category (or none) filter nothing, as the saved filter does.
    if (!selection.predicate.categoryPredicate) selection.categoryNames.reset();
    return selection;
}

RecordArray fetchSelection(Session& session, const RecordFetchPredicate& predicate) {
    auto& context = session.context();
    std::optional<RecordArray> answer;
    context.controller().fetchRecords(predicate, [&](RecordArray records, RecordFetchPredicate) { answer = records; });
    context.queue().runUntil([&] { return answer.has_value(); });
    return *answer;
}

std::string selectionHeading(Session& session, const Selection& selection) {
    const auto& periods = session.context().periods();
    std::string heading = fmt::format("{}: {}", localizedText("ReportFlow", "period"),
                                      periods.periodTypeName(selection.periodType));
    if (selection.predicate.interval)
        heading += fmt::format(" ({})", periods.intervalText(selection.predicate.interval->start,
                                                             selection.predicate.interval->end,
                                                             icu::Locale::getDefault()));
    if (selection.categoryNames)
        heading += fmt::format("\n{}: {}", localizedText("ReportFlow", "categories"),
                               fmt::join(*selection.categoryNames, ", "));
    return heading;
}

nlohmann::json selectionJson(const Selection& selection) {
    nlohmann::json json;
    json["period"] = periodName(selection.periodType);
    json["from"] = selection.predicate.interval ? nlohmann::json(isoDateTime(selection.predicate.interval->start))
                                                : nlohmann::json(nullptr);
    json["to"] = selection.predicate.interval ? nlohmann::json(isoDateTime(selection.predicate.interval->end))
                                              : nlohmann::json(nullptr);
    json["categories"] = selection.categoryNames ? nlohmann::json(*selection.categoryNames) : nlohmann::json(nullptr);
    return json;
}

}  // namespace purso::cli
