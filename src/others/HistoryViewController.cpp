#include "others/HistoryViewController.h"

#include <unicode/locid.h>

#include "model/Clock.h"
#include "model/DateFunctions.h"
#include "model/Palette.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {

constexpr const char* kTable = "Undo";

}  // namespace

class HistoryViewController::Rows final : public TableDataSource {
public:
    std::vector<Cell> cells;

    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override { return section == 0 ? static_cast<int>(cells.size()) : 0; }
    std::optional<std::string> titleForHeader(int) const override { return std::nullopt; }
    Cell cell(IndexPath indexPath) const override {
        if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= static_cast<int>(cells.size())) return {};
        return cells[static_cast<std::size_t>(indexPath.row)];
    }
};

HistoryViewController::HistoryViewController(JournalHistoryDelegate& delegate, PresentationServices services,
                                             const Clock& clock)
    : delegate_(delegate), services_(std::move(services)), clock_(clock), rows_(std::make_shared<Rows>()) {
    setTitle(localizedText(kTable, "history"));
}

const TableDataSource* HistoryViewController::tableDataSource() const { return rows_.get(); }

void HistoryViewController::viewWillAppear(bool /*animated*/) { reloadData(); }

void HistoryViewController::reloadData() {
    auto read = delegate_.journalSteps();
    steps_ = read ? std::move(*read) : std::vector<JournalStep>{};
    rows_->cells.clear();
    const auto locale = icu::Locale::getDefault();
    for (const auto& step : steps_) {
        Cell cell;
        cell.title = stepText(step, *services_.amountFormatter);
        // Steps are stamped in GMT; they are read in the device's zone at that moment, as entries are.
        const TimeStamp wallClock = step.madeAt + clock_.timeZone().offsetAt(step.madeAt);
        const auto time = timeComponents(wallClock);
        std::string when = services_.periodFormatter->dayText(wallClock, DayStringFormat::full, locale);
        const auto minute = std::to_string(time.minute);
        when += localizedFormat(kTable, "atTime", {std::to_string(time.hour), minute.size() < 2 ? "0" + minute : minute});
        cell.subtitle = step.origin.empty() ? when : localizedFormat(kTable, "whenAndProgram", {when, step.origin});
        if (step.undone) {
            cell.valueText = localizedText(kTable, "undoneMark");
            cell.titleColor = palette::secondaryLabel;
        }
        cell.actionTitle = localizedText(kTable, step.undone ? "redo" : "undo");
        cell.height = 50;
        rows_->cells.push_back(std::move(cell));
    }
    if (steps_.empty()) {
        Cell cell;
        cell.title = localizedText(kTable, read ? "noSteps" : "historyUnreadable");
        cell.selectable = false;
        rows_->cells.push_back(std::move(cell));
    }
    notify(ScreenChange::Kind::reloadData);
}

void HistoryViewController::didSelectRow(IndexPath indexPath) {
    if (isCoveredByPresentation() || indexPath.section != 0 || indexPath.row < 0 ||
        indexPath.row >= static_cast<int>(steps_.size()))
        return;
    const auto& step = steps_[static_cast<std::size_t>(indexPath.row)];
    auto keepAlive = shared_from_this();
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, false});
    moveThroughHistory(*this, delegate_, step.undone ? HistoryMove::redo : HistoryMove::undo, step.id,
                       services_.amountFormatter,
                       [weak = std::weak_ptr(std::static_pointer_cast<HistoryViewController>(shared_from_this()))](
                           HistoryMove move, const std::vector<JournalStep>& steps) {
                           auto self = weak.lock();
                           if (!self) return;
                           self->reloadData();
                           if (self->moved) self->moved(move, steps);
                       });
}

}  // namespace purso
