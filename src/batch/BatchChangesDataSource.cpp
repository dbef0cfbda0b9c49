/*
 * Turns the batch changes state into table rows in two stages. rebuild copies the predicate and
 * the change and decides which rows exist; makeCell later reads those copies to fill a row when
 * its cell is asked for. Items carry only their kind, apart from the record count, so a changed
 * value shows only after another rebuild.
 */
#include "batch/BatchChangesDataSource.h"

#include <unicode/locid.h>

#include "text/LocalizedText.h"

namespace purso {

namespace {

using Kind = BatchChangesItem::Kind;

// An absent category stays an absent text, which makeCell takes as a row without a value; the
// overload below does the same for subcategories.
std::optional<std::string> name(const std::optional<Category>& category) {
    return category ? std::optional(category->data.name) : std::nullopt;
}

std::optional<std::string> name(const std::optional<Subcategory>& subcategory) {
    return subcategory ? std::optional(subcategory->data.name) : std::nullopt;
}

}  // namespace

BatchChangesDataSource::BatchChangesDataSource(std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : periodFormatter_(std::move(periodFormatter)) {
    // Gives the table its four filter rows before any state has been handed in.
    rebuild(BatchChangesState{});
    cellConfigurator = [this](const BatchChangesItem& item) { return makeCell(item); };
}

void BatchChangesDataSource::rebuild(const BatchChangesState& state) {
    // Copied so that cells can be made later without the caller's state staying alive.
    predicate_ = state.predicate;
    change_ = state.change;
    sections = {{std::nullopt,
                 {BatchChangesItem::of(Kind::category), BatchChangesItem::of(Kind::subcategory),
                  BatchChangesItem::of(Kind::noteContains), BatchChangesItem::of(Kind::period)}}};
    // No matches leaves the filter section alone, even if a new category is already chosen. With
    // 12 matches there are three sections, or four once that category is set.
    if (state.records.empty()) return;
    sections.push_back({std::nullopt, {BatchChangesItem::recordsCount(state.records.size())}});
    sections.push_back(
        {std::nullopt, {BatchChangesItem::of(Kind::newCategory), BatchChangesItem::of(Kind::newSubcategory)}});
    if (state.change.category) sections.push_back({std::nullopt, {BatchChangesItem::of(Kind::apply)}});
}

Cell BatchChangesDataSource::makeCell(const BatchChangesItem& item) const {
    Cell cell;
    switch (item.kind) {
        case Kind::recordsCount:
            cell.title = localizedFormat("Plurals", "records", {static_cast<std::int64_t>(item.count)});
            cell.accessory = CellAccessory::disclosureIndicator;
            // Returns before the value colouring at the end: the count is part of the title, and
            // this row has no value.
            return cell;
        case Kind::category:
            cell.title = localizedText("BatchChanges", "category");
            cell.valueText = name(predicate_.category);
            break;
        case Kind::subcategory:
            cell.title = localizedText("BatchChanges", "subcategory");
            // The flag wins over a stored subcategory, so that asking for records without one has
            // its own text and differs from the empty value of no filter.
            cell.valueText = predicate_.withoutSubcategory ? localizedText("BatchChanges", "withoutSubcategory")
                                                           : name(predicate_.subcategory);
            break;
        case Kind::noteContains:
            cell.title = localizedText("BatchChanges", "noteContains");
            cell.valueText = predicate_.noteContains;
            break;
        case Kind::period:
            cell.title = localizedText("BatchChanges", "period");
            // asCustom gives null for a named period, which shows its type name; a custom one
            // shows its start and end. Without a formatter the row stays empty.
            if (predicate_.period && periodFormatter_) {
                const Interval* interval = predicate_.period->asCustom();
                cell.valueText = interval ? periodFormatter_->intervalText(interval->start, interval->end,
                                                                           icu::Locale::getDefault())
                                          : periodFormatter_->periodTypeName(*predicate_.period);
            }
            break;
        case Kind::newCategory:
            cell.title = localizedText("BatchChanges", "newCategory");
            cell.valueText = name(change_.category);
            break;
        case Kind::newSubcategory:
            cell.title = localizedText("BatchChanges", "newSubcategory");
            cell.valueText = name(change_.subcategory);
            break;
        case Kind::apply:
            cell.title = localizedText("BatchChanges", "apply");
            cell.titleColor = palette::systemBlue;
            cell.actionTitle = cell.title;
            // Returns early as well, because here the title itself is coloured and doubles as the
            // action's text.
            return cell;
    }
    // Colours the value only when there is one.
    if (cell.valueText) cell.valueColor = palette::systemBlue;
    return cell;
}

}  // namespace purso
