/*
 * Builds the rows of the category filter from all categories and the saved names, and shows saved
 * names without a category in an extra section. That section is not stored in `sections`: the
 * overrides test for it first and leave the other sections to GenericDataSource. Both updates end
 * in the same rebuild, which replaces the rows and the missing names together so that they match.
 */
#include "common/filters/CategoryPredicateDataSource.h"

#include <algorithm>

#include "model/Palette.h"
#include "text/LocalizedText.h"

namespace purso {

CategoryPredicateDataSource::CategoryPredicateDataSource() {
    sections = {{std::nullopt, {}}};
    cellConfigurator = [](const CheckableItem<Category>& row) {
        Cell cell;
        cell.title = row.item.data.name;
        cell.accessory = row.checked ? CellAccessory::checkmark : CellAccessory::none;
        cell.checkable = true;
        return cell;
    };
}

void CategoryPredicateDataSource::update(std::vector<Category> categories, Names names) {
    categoriesAndPredicate.emplace(std::move(categories), std::move(names));
    std::vector<CheckableItem<Category>> rows;
    // The parameters have been moved from by now, so everything below reads the stored pair.
    const auto& [all, saved] = *categoriesAndPredicate;
    rows.reserve(all.size());
    for (const auto& category : all) {
        // No saved names checks every row, while an empty list checks none. With the categories
        // Food and Rent and the saved names Food and Cafe, Food is checked, Rent is not and Cafe
        // is missing.
        const bool checked =
            !saved || std::find(saved->begin(), saved->end(), category.data.name) != saved->end();
        rows.push_back({category, checked});
    }
    sections = {{std::nullopt, std::move(rows)}};
    missing_.clear();
    if (saved)
        for (const auto& name : *saved) {
            const bool known = std::any_of(all.begin(), all.end(), [&](const Category& c) { return c.data.name == name; });
            // The second search keeps a name that was saved twice from being listed twice.
            if (!known && std::find(missing_.begin(), missing_.end(), name) == missing_.end()) missing_.push_back(name);
        }
}

bool CategoryPredicateDataSource::isMissingSection(int section) const {
    // The extra section's index is one past the last stored section: with one stored section it is
    // section 1.
    return !missing_.empty() && section == static_cast<int>(sections.size());
}

int CategoryPredicateDataSource::numberOfSections() const {
    return GenericDataSource::numberOfSections() + (missing_.empty() ? 0 : 1);
}

int CategoryPredicateDataSource::numberOfRows(int section) const {
    return isMissingSection(section) ? 1 : GenericDataSource::numberOfRows(section);
}

std::optional<std::string> CategoryPredicateDataSource::titleForHeader(int section) const {
    return isMissingSection(section) ? std::nullopt : GenericDataSource::titleForHeader(section);
}

Cell CategoryPredicateDataSource::cell(IndexPath indexPath) const {
    if (!isMissingSection(indexPath.section)) return GenericDataSource::cell(indexPath);
    if (indexPath.row != 0) return Cell{};
    std::string list;
    // No separator is added while the text is still empty, so Food and Taxi give "Food, Taxi".
    for (const auto& name : missing_) list += (list.empty() ? "" : ", ") + name;
    Cell cell;
    cell.title = localizedFormat("ReportFlow", "missingCategories", {list});
    cell.titleColor = palette::secondaryLabel;
    cell.selectable = false;
    return cell;
}

void CategoryPredicateDataSource::update(Names names) {
    // The categories are moved out because the other update replaces the whole pair, then stores
    // them again. Before the first update there are none, so all the names given count as missing.
    auto all = categoriesAndPredicate ? std::move(categoriesAndPredicate->first) : std::vector<Category>{};
    update(std::move(all), std::move(names));
}

const std::vector<Category>& CategoryPredicateDataSource::categories() const {
    // The empty static gives the reference something lasting to point to. A reference into the
    // pair holds only until the next update.
    static const std::vector<Category> none;
    return categoriesAndPredicate ? categoriesAndPredicate->first : none;
}

const CategoryPredicateDataSource::Names& CategoryPredicateDataSource::names() const {
    static const Names none;
    return categoriesAndPredicate ? categoriesAndPredicate->second : none;
}

}  // namespace purso
