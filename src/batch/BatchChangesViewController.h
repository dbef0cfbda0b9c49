#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "batch/BatchChangesDataSource.h"
#include "batch/BatchChangesScreen.h"
#include "kit/CanReloadData.h"
#include "kit/TableViewController.h"

namespace purso {

class MainQueue;

// The batch changes screen. It describes the entries to take (a category, any of its
// subcategories, one of them or none, a text their note contains, a period), finds them anew each time it is about to
// appear, shows how many there are (the count opens their list), and moves them to a new category
// and optional subcategory with the apply row. A successful apply starts the screen over empty;
// a failed one, or one whose inputs are no longer all in the journal, leaves everything as it was.
// A change of many entries runs behind the progress overlay. Nothing is taken while a
// presentation covers the screen.
class BatchChangesViewController final : public TableViewController, public CanReloadData {
public:
    // From this many entries the change runs behind the progress overlay, which shows first.
    static constexpr std::size_t kOverlayEntries = 1000;

    BatchChangesViewController(std::shared_ptr<const PeriodStringFormatter> periodFormatter,
                               std::shared_ptr<MainQueue> mainQueue);

    BatchChangesScreen::DataSource* dataSource = nullptr;          // not owned
    BatchChangesScreen::ActionDelegate* actionDelegate = nullptr;  // not owned
    BatchChangesScreen::Delegate* delegate = nullptr;              // not owned

    const TableDataSource* tableDataSource() const override { return rows_.get(); }
    const BatchChangesDataSource& rows() const { return *rows_; }
    const BatchChangesState& state() const { return state_; }
    void didSelectRow(IndexPath indexPath) override;

    // Finds the entries of the current description (none without a category: then the matched
    // entries stay as they are) and rebuilds the rows.
    void reloadData() override;

    // The store's question for the current description: nothing without a category; the period
    // resolved at this moment.
    std::optional<BatchFetchPredicate> fetchPredicate() const;

    // What the flow brings back. A category other than the current one (by identifier or name)
    // clears the subcategory choice that went with it; the same one again keeps it. No subcategory
    // is any subcategory for the entries taken and none for the change. An empty note is none.
    void setCategory(const Category& category, bool forChange);
    void setSubcategory(const std::optional<Subcategory>& subcategory, bool forChange);
    // Only the category's entries without a subcategory are taken.
    void setWithoutSubcategory();
    void setNote(const std::optional<std::string>& note);
    void setPeriod(const PeriodType& period);

protected:
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void apply();
    // Runs the change of `records`; true when it was saved, and the screen then starts over.
    bool applyNow(const std::vector<Record>& records, const BatchChangesState::Change& change);
    // The change failed or found an input gone: the state stays as it was and the user is told.
    // Says how many entries moved, and where.
    void showMoved(std::size_t count, const BatchChangesState::Change& change);
    void showApplyFailed();
    void rebuild();

    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<BatchChangesDataSource> rows_;
    BatchChangesState state_;
    // A change waits behind the overlay: no other input until it has run.
    bool applying_ = false;
};

}  // namespace purso
