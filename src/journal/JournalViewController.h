#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/RecordListDataSource.h"
#include "journal/JournalFlow.h"
#include "journal/JournalPeriodListDataSource.h"
#include "kit/CanReloadData.h"
#include "kit/GenericDataSource.h"
#include "kit/TableViewController.h"

namespace purso {

// The journal tab's root: every month with its entry count, or, while the search field holds
// text, every entry whose note or amount matches it, grouped by day. Read anew each time it
// appears, when asked to reload and at every change of the search text. Searches run away from
// the main thread: the list keeps what it shows (the months, or the last answer) while the next
// answer is sought, and only the answer for the latest text and reload is shown. A search read
// without a match shows one line that says so, with the text sought.
class JournalViewController final : public TableViewController, public CanReloadData {
public:
    // Months, or the entries found for a query (as typed, untrimmed).
    struct State {
        std::optional<std::string> query;
        bool isMonths() const { return !query; }
        friend bool operator==(const State&, const State&) = default;
    };

    JournalViewController(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                          std::shared_ptr<const PeriodStringFormatter> periodFormatter);

    JournalScreen::DataSource* dataSource = nullptr;         // not owned
    JournalScreen::Delegate* delegate = nullptr;             // not owned
    JournalFlow::ActionDelegate* actionDelegate = nullptr;   // not owned

    const State& state() const { return state_; }
    const TableDataSource* tableDataSource() const override;
    void didSelectRow(IndexPath indexPath) override;
    void commitDelete(IndexPath indexPath) override;
    void reloadData() override;

protected:
    void viewWillAppear(bool animated) override;
    void searchTextDidChange(const std::string& text) override;

private:
    JournalPeriodListDataSource<Month>& monthList();
    RecordListDataSource& recordList();
    // Seeks the entries for the query; their answer replaces the record list.
    void search();

    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter_;
    std::shared_ptr<const PeriodStringFormatter> periodFormatter_;
    std::shared_ptr<JournalPeriodListDataSource<Month>> monthList_;
    std::shared_ptr<RecordListDataSource> recordList_;
    // The one line shown for a search answered without a match: the text sought.
    std::shared_ptr<GenericDataSource<std::string>> noMatchList_;
    State state_;
    // What the list shows: the months, or the last search answer. The months stay until the
    // first answer of a search arrives, so the list is never emptied while one is sought.
    bool showsMonths_ = true;
    // The shown answer was read (a failed read shows an empty list, not "no match").
    bool answerRead_ = false;
    // Counts searches; an answer for any but the latest is dropped.
    std::uint64_t searchGeneration_ = 0;
};

}  // namespace purso
