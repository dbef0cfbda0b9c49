/*
 * Shows the category filter and turns taps into new lists of names. A change goes to the delegate
 * first, then the rows are rebuilt, and then the screen is notified. A tap on a row reads the
 * saved names back from the data source, while the footer buttons set the rows directly.
 */
#include "common/filters/CategoryPredicateViewController.h"

#include <algorithm>

#include "text/LocalizedText.h"

namespace purso {

CategoryPredicateViewController::CategoryPredicateViewController(CategoryPredicateScreen::Input input)
    : input(input), list_(std::make_shared<CategoryPredicateDataSource>()) {
    setTitle(localizedText("ReportFlow", "categories"));
    setPrefersLargeTitle(false);
    // The delegate is looked up when the button is pressed, so it can be set after construction.
    setRightBarButtonItem(BarButtonItem{BarButtonItem::SystemItem::done, {}, [this] {
                                            if (delegate) delegate->categoryPredicateDone();
                                        }});
    // The order must match FooterButton, because a press arrives as an index: 0 checks all, 1
    // unchecks all.
    setFooterButtons({localizedText("ReportFlow", "checkAllButtonTitle"),
                      localizedText("ReportFlow", "uncheckAllButtonTitle")});
}

void CategoryPredicateViewController::reloadData() {
    std::vector<Category> categories;
    CategoryPredicateDataSource::Names names;
    if (dataSource) {
        names = dataSource->savedCategoryNames(input.purpose);
        // A failed read leaves the categories empty, so the list then has no category rows.
        if (auto read = dataSource->categories()) categories = std::move(*read);
    }
    list_->update(std::move(categories), std::move(names));
    notify(ScreenChange::Kind::reloadData);
}

void CategoryPredicateViewController::viewWillAppear(bool) {
    reloadData();
}

void CategoryPredicateViewController::didSelectRow(IndexPath indexPath) {
    const auto row = list_->item(indexPath);
    if (!row || !delegate) return;
    // Keeps the screen alive through the delegate's call, because its members are used afterwards.
    auto keepAlive = shared_from_this();
    const auto& name = row->item.data.name;

    // The filter as it stands, spelled out: no names means every category. Saved names that are
    // no category any more go: the choice made now replaces them.
    std::vector<std::string> working;
    // With Food, Rent and Taxi and no saved names, all three are collected, and a tap on Food
    // leaves Rent and Taxi. With Rent and Cafe saved, a tap on Food gives Rent and Food, and Cafe
    // is dropped.
    for (const auto& category : list_->categories()) {
        const auto& names = list_->names();
        if (!names || std::find(names->begin(), names->end(), category.data.name) != names->end())
            working.push_back(category.data.name);
    }

    if (row->checked) {
        std::erase(working, name);
        // The last checked category stays: a filter without any of the listed categories would
        // cover no entry.
        if (working.empty()) return;
    } else {
        working.push_back(name);
    }
    delegate->categoryNamesChosen(working, input.purpose);

    // This has to follow the delegate's call, so that the names read back include the change.
    // Without a data source the new names are used directly.
    list_->update(dataSource ? dataSource->savedCategoryNames(input.purpose) : std::optional(working));
    notify(ScreenChange{ScreenChange::Kind::reloadData, {indexPath}, {}, true});
}

void CategoryPredicateViewController::didPressFooterButton(int index) {
    switch (index) {
        case checkAll: return checkAllCategories();
        case uncheckAll: return uncheckAllCategories();
        default: return;
    }
}

void CategoryPredicateViewController::checkAllCategories() {
    if (delegate) delegate->categoryNamesChosen(std::nullopt, input.purpose);
    // Nothing as the names checks every row, with or without a delegate.
    list_->update(std::nullopt);
    notify(ScreenChange::Kind::reloadData);
}

void CategoryPredicateViewController::uncheckAllCategories() {
    if (delegate) delegate->categoryNamesChosen(std::vector<std::string>{}, input.purpose);
    // An empty list, unlike nothing, unchecks every row. A tap on Food after this starts from no
    // names and chooses Food alone.
    list_->update(std::vector<std::string>{});
    notify(ScreenChange::Kind::reloadData);
}

}  // namespace purso
