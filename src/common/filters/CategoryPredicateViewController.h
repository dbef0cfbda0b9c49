#pragma once

#include <memory>

#include "common/filters/CategoryPredicateDataSource.h"
#include "common/filters/CategoryPredicateScreen.h"
#include "kit/TableViewController.h"

namespace purso {

// The category filter of a report or an export: every category with a checkmark when the filter
// covers it, read anew each time the screen appears. Each tap changes the filter at once (the
// delegate has it stored), except that the last checked category cannot be unchecked; stored
// names that are no category any more are named below the list, and a tap stores what the list
// shows checked, without them. The two footer buttons check or uncheck every category; done
// closes the screen. Never a large title.
class CategoryPredicateViewController final : public TableViewController {
public:
    enum FooterButton { checkAll = 0, uncheckAll = 1 };

    explicit CategoryPredicateViewController(CategoryPredicateScreen::Input input);

    const CategoryPredicateScreen::Input input;
    CategoryPredicateScreen::DataSource* dataSource = nullptr;  // not owned
    CategoryPredicateScreen::Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return list_.get(); }
    void didSelectRow(IndexPath indexPath) override;
    void didPressFooterButton(int index) override;

    // Reads the categories and the saved names and rebuilds the rows.
    void reloadData();

protected:
    void viewWillAppear(bool animated) override;

private:
    void checkAllCategories();
    void uncheckAllCategories();

    std::shared_ptr<CategoryPredicateDataSource> list_;
};

}  // namespace purso
