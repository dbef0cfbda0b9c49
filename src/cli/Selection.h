#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "model/JournalValues.h"
#include "settings/SettingsStorage.h"
#include "storage/RecordFetchPredicate.h"

namespace purso::cli {

// The stored category or subcategory of that name: names are one name under canonical
// equivalence, so "Café" typed decomposed finds the stored one; case and spacing still count.
template <class Named>
std::optional<Named> findNamed(const std::vector<Named>& stored, std::string_view name) {
    for (const auto& item : stored)
        if (sameName(item.data.name, name)) return item;
    return std::nullopt;
}

// The entries a report or an export covers, resolved the way the window resolves its saved
// choices.
struct Selection {
    PeriodType periodType = PeriodType::allRecords();
    std::optional<std::vector<std::string>> categoryNames;
    RecordFetchPredicate predicate;
};

// The period options alone, before anything is opened. Nothing when none is given.
Parsed<std::optional<PeriodType>> parsePeriodOptions(const SelectionArguments& arguments);

// The period given or else the saved one of `purpose`, the categories given or else the saved
// filter. A category name that is not in the journal is an error; a name given is taken as the
// journal spells it.
Parsed<Selection> resolveSelection(Session& session, const std::optional<PeriodType>& period,
                                   const std::vector<std::string>& categories, Purpose purpose);

// The selection's entries, newest first, waiting on the main queue for the store's answer.
RecordArray fetchSelection(Session& session, const RecordFetchPredicate& predicate);

// "Period: This month (1 May – 31 May 2025)" and the category filter, for human output.
std::string selectionHeading(Session& session, const Selection& selection);
nlohmann::json selectionJson(const Selection& selection);

}  // namespace purso::cli
