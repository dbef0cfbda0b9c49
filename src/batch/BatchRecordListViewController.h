#pragma once

#include <memory>

#include "batch/BatchChangesScreen.h"
#include "common/PresentationServices.h"
#include "common/RecordListDataSource.h"
#include "kit/CanReloadData.h"
#include "kit/TableViewController.h"

namespace purso {

// The entries a batch change would take, grouped by day like the journal, found anew each time
// the list is about to appear (an entry edited from it may have left them). A tap opens the entry.
class BatchRecordListViewController final : public TableViewController, public CanReloadData {
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void didSelectRecord(const Record& record) = 0;
    };

    BatchRecordListViewController(BatchFetchPredicate predicate, const PresentationServices& services);

    BatchChangesScreen::DataSource* dataSource = nullptr;  // not owned
    Delegate* delegate = nullptr;                          // not owned
    const BatchFetchPredicate predicate;

    const TableDataSource* tableDataSource() const override { return rows_.get(); }
    const RecordListDataSource& rows() const { return *rows_; }
    void didSelectRow(IndexPath indexPath) override;
    void reloadData() override;

protected:
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<RecordListDataSource> rows_;
};

}  // namespace purso
