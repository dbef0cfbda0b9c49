#include "app/filters/CategoryPredicateDataSource.h"

#include <algorithm>

namespace purso {

CategoryPredicateDataSource::CategoryPredicateDataSource() {
    sections = {{std::nullopt, {}}};
    cellConfigurator = [](const CheckableItem<Category>& row) {
        Cell cell;
        cell.title = row.item.data.name;
        cell.accessory = row.checked ? CellAccessory::checkmark : CellAccessory::none;
        return cell;
    };
}

void CategoryPredicateDataSource::update(std::vector<Category> categories, Names names) {
    categoriesAndPredicate.emplace(std::move(categories), std::move(names));
    std::vector<CheckableItem<Category>> rows;
    const auto& [all, saved] = *categoriesAndPredicate;
    rows.reserve(all.size());
    for (const auto& category : all) {
        const bool checked =
            !saved || std::find(saved->begin(), saved->end(), category.data.name) != saved->end();
        rows.push_back({category, checked});
    }
    sections = {{std::nullopt, std::move(rows)}};
}

void CategoryPredicateDataSource::update(Names names) {
    auto all = categoriesAndPredicate ? std::move(categoriesAndPredicate->first) : std::vector<Category>{};
    update(std::move(all), std::move(names));
}

const std::vector<Category>& CategoryPredicateDataSource::categories() const {
    static const std::vector<Category> none;
    return categoriesAndPredicate ? categoriesAndPredicate->first : none;
}

const CategoryPredicateDataSource::Names& CategoryPredicateDataSource::names() const {
    static const Names none;
    return categoriesAndPredicate ? categoriesAndPredicate->second : none;
}

}  // namespace purso
