#pragma once

#include <cstdint>
#include <vector>

#include "kit/CanReloadData.h"
#include "kit/TableViewController.h"
#include "reports/screens/ReportRecordsSource.h"

namespace purso {

// A table screen over the report records. It asks for them each time it is about to appear and
// whenever it is told to reload, and shows only the answer to its latest question: an answer
// that comes after the screen has gone, or after a newer question was asked, is dropped. The
// records are read where they lie (the shared, cached answer), never copied.
class ReportRecordsViewController : public TableViewController, public CanReloadData {
public:
    void reloadData() override;

protected:
    void viewWillAppear(bool animated) override;

    // The screen's data source as the source of the records; nothing once it has gone.
    virtual ReportRecordsSource* recordsSource() const = 0;
    // The records came and the data source is still there: compute the figures, rebuild the
    // rows and reload the table.
    virtual void showRecords(const std::vector<Record>& records, const RecordFetchPredicate& predicate) = 0;
    // The data source has gone: the figures computed from it go too.
    virtual void forgetFigures() = 0;

private:
    std::uint64_t latestRequest_ = 0;
};

}  // namespace purso
