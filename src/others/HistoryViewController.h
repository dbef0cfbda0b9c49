#pragma once

#include <memory>
#include <vector>

#include "common/HistoryMoves.h"
#include "common/PresentationServices.h"
#include "kit/CanReloadData.h"
#include "kit/TableViewController.h"

namespace purso {

class Clock;

// The journal's history: the kept steps, newest first, each a row with what it did, when, by
// which program, and whether it is taken back. Choosing a row takes its step back, or reapplies a
// step taken back (the refusal alert of moveThroughHistory when it cannot be); the rows are read
// again afterwards and each time the screen appears. With no step kept (or the history
// unreadable) one row says so.
class HistoryViewController final : public TableViewController, public CanReloadData {
public:
    HistoryViewController(JournalHistoryDelegate& delegate, PresentationServices services, const Clock& clock);

    // Told after a move made on this screen.
    HistoryMoved moved;

    const TableDataSource* tableDataSource() const override;
    void didSelectRow(IndexPath indexPath) override;
    void reloadData() override;

    const std::vector<JournalStep>& steps() const { return steps_; }

protected:
    void viewWillAppear(bool animated) override;

private:
    class Rows;

    JournalHistoryDelegate& delegate_;
    PresentationServices services_;
    const Clock& clock_;
    std::vector<JournalStep> steps_;
    std::shared_ptr<Rows> rows_;
};

}  // namespace purso
