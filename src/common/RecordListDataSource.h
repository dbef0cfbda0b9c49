#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "kit/ScreenChange.h"
#include "kit/TableDataSource.h"
#include "model/PeriodStringFormatter.h"
#include "model/Record.h"
#include "storage/RecordFetchPredicate.h"
#include "storage/StorageServices.h"

namespace purso {

// Entries grouped by day, newest day first, each day a section titled with its date. Used by
// every list of entries: the journal's search and day screens, report lists, batch changes.
//
// The list never copies an entry: it holds the shared entries it was given and lists positions
// in them, so a report list of half a million entries shares the report's records. Grouping is
// one pass over the listed entries, and a day's header text is made when it is first asked for.
class RecordListDataSource final : public TableDataSource {
public:
    using DeleteAction = std::function<void(const Record&, std::function<void(StorageDone)> completion)>;
    using ChangeHandler = std::function<void(const ScreenChange&)>;

    // The entries of one day, in the order they were given: a view into the list's entries.
    class DayRecords {
    public:
        DayRecords() = default;
        DayRecords(const std::vector<Record>* records, std::span<const std::size_t> positions)
            : records_(records), positions_(positions) {}

        std::size_t size() const { return positions_.size(); }
        bool empty() const { return positions_.empty(); }
        const Record& operator[](std::size_t row) const { return (*records_)[positions_[row]]; }

    private:
        const std::vector<Record>* records_ = nullptr;
        std::span<const std::size_t> positions_;
    };

    struct Section {
        Day day;
        DayRecords items;
    };

    RecordListDataSource(std::shared_ptr<const ActualFormatAmountStringFormatter> actualAmountFormatter,
                         std::shared_ptr<const PeriodStringFormatter> dayFormatter, DayStringFormat dayStringFormat,
                         bool displayHeaderForOnlySection);
    // Sections view the list's own positions: a copy would view another list's.
    RecordListDataSource(const RecordListDataSource&) = delete;
    RecordListDataSource& operator=(const RecordListDataSource&) = delete;

    // Lists the given entries (a list of the caller's own, such as a search's answer).
    void setRecords(std::vector<Record> records);
    // Lists the entries of `records` at `positions`, in that order, sharing `records` without
    // copying any entry. Positions outside `records` are left out.
    void setRecords(RecordArray records, std::vector<std::size_t> positions);

    // How many entries are listed.
    std::size_t recordCount() const { return positions_.size(); }

    // Entries of equal days together in the order given, days by date, newest first. Rebuilt
    // whenever the entries change; read-only for everyone else.
    std::vector<Section> sections;

    // The entry at a row; nothing when the index names no row.
    const Record* recordAt(IndexPath indexPath) const;
    std::optional<Record> record(IndexPath indexPath) const;

    int numberOfSections() const override { return static_cast<int>(sections.size()); }
    int numberOfRows(int section) const override;
    std::optional<std::string> titleForHeader(int section) const override;
    Cell cell(IndexPath indexPath) const override;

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
    RecordArray records_;
    std::vector<std::size_t> positions_;  // the listed entries, in the order given
    std::vector<std::size_t> grouped_;    // the same positions, section after section
    mutable std::vector<std::optional<std::string>> titles_;  // made on first use
};

}  // namespace purso
