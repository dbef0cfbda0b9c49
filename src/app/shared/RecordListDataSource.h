#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "kit/GenericDataSource.h"
#include "kit/ScreenChange.h"
#include "model/PeriodStringFormatter.h"
#include "model/Record.h"
#include "storage/StorageServices.h"

namespace purso {

// Entries grouped by day, newest day first, each day a section titled with its date. Used by
// every list of entries: the journal's search and day screens, report lists, batch changes.
class RecordListDataSource final : public GenericDataSource<Record> {
public:
    using DeleteAction = std::function<void(const Record&, std::function<void(StorageDone)> completion)>;
    using ChangeHandler = std::function<void(const ScreenChange&)>;

    RecordListDataSource(std::shared_ptr<const ActualFormatAmountStringFormatter> actualAmountFormatter,
                         std::shared_ptr<const PeriodStringFormatter> dayFormatter, DayStringFormat dayStringFormat,
                         bool displayHeaderForOnlySection);

    const std::vector<Record>& records() const { return records_; }
    // Regroups: entries of equal days together in the order given, days by date, newest first.
    void setRecords(std::vector<Record> records);

    // The day of each section, in section order.
    const std::vector<Day>& sectionDays() const { return sectionDays_; }
    std::optional<Record> record(IndexPath indexPath) const { return item(indexPath); }

    // Rows can be deleted only with an action; a swipe-delete calls it at once, without
    // confirmation. On success every entry with that identifier leaves the list and its row (or
    // its section, when it was the only row) is deleted; on failure the swipe closes.
    DeleteAction deleteAction;
    ChangeHandler changeHandler;
    void commitDelete(IndexPath indexPath);

private:
    void rebuildSections();
    void finishDelete(const Record& record, IndexPath indexPath, bool succeeded);
    void report(const ScreenChange& change) const;

    std::shared_ptr<const ActualFormatAmountStringFormatter> actualAmountFormatter_;
    std::shared_ptr<const PeriodStringFormatter> dayFormatter_;
    DayStringFormat dayStringFormat_;
    bool displayHeaderForOnlySection_;
    std::vector<Record> records_;
    std::vector<Day> sectionDays_;
};

}  // namespace purso
