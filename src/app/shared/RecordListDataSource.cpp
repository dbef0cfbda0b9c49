#include "app/shared/RecordListDataSource.h"

#include <algorithm>

#include <unicode/locid.h>

#include "app/shared/RecordCellViewModel.h"

namespace purso {

RecordListDataSource::RecordListDataSource(std::shared_ptr<const ActualFormatAmountStringFormatter> actualAmountFormatter,
                                           std::shared_ptr<const PeriodStringFormatter> dayFormatter,
                                           DayStringFormat dayStringFormat, bool displayHeaderForOnlySection)
    : actualAmountFormatter_(std::move(actualAmountFormatter)),
      dayFormatter_(std::move(dayFormatter)),
      dayStringFormat_(dayStringFormat),
      displayHeaderForOnlySection_(displayHeaderForOnlySection) {
    cellConfigurator = [this](const Record& record) {
        Cell cell = RecordCellViewModel::make(record, *actualAmountFormatter_).cell();
        cell.deletable = static_cast<bool>(deleteAction);
        return cell;
    };
}

void RecordListDataSource::setRecords(std::vector<Record> records) {
    records_ = std::move(records);
    rebuildSections();
}

void RecordListDataSource::rebuildSections() {
    sections.clear();
    sectionDays_.clear();
    for (const auto& record : records_) {
        auto found = std::find(sectionDays_.begin(), sectionDays_.end(), record.day);
        if (found == sectionDays_.end()) {
            sectionDays_.push_back(record.day);
            sections.push_back({std::nullopt, {record}});
        } else {
            sections[static_cast<std::size_t>(found - sectionDays_.begin())].items.push_back(record);
        }
    }
    std::vector<std::size_t> order(sections.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sectionDays_[a].data > sectionDays_[b].data; });
    std::vector<Section> sorted;
    std::vector<Day> sortedDays;
    for (auto i : order) {
        sorted.push_back(std::move(sections[i]));
        sortedDays.push_back(sectionDays_[i]);
    }
    sections = std::move(sorted);
    sectionDays_ = std::move(sortedDays);

    const bool headers = sections.size() != 1 || displayHeaderForOnlySection_;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (!headers) continue;
        const auto& day = sectionDays_[i].data;
        sections[i].title = dayFormatter_->dayText(day.year, day.month, day.day, dayStringFormat_,
                                                   icu::Locale::getDefault());
    }
}

void RecordListDataSource::commitDelete(IndexPath indexPath) {
    auto found = record(indexPath);
    if (!found || !deleteAction) return;
    auto weak = std::weak_ptr<RecordListDataSource>(std::static_pointer_cast<RecordListDataSource>(shared_from_this()));
    deleteAction(*found, [weak, record = *found, indexPath](StorageDone done) {
        if (auto self = weak.lock()) self->finishDelete(record, indexPath, done.has_value());
    });
}

void RecordListDataSource::finishDelete(const Record& record, IndexPath indexPath, bool succeeded) {
    if (!succeeded) return report(ScreenChange::of(ScreenChange::Kind::endEditing, true));
    // The row named at the swipe, unless the list was read anew meanwhile.
    const auto atRow = this->record(indexPath);
    const bool rowStillThere = atRow && atRow->id == record.id;
    const bool onlyRowOfSection = rowStillThere && numberOfRows(indexPath.section) == 1;
    const auto before = records_.size();
    std::erase_if(records_, [&](const Record& r) { return r.id == record.id; });
    const auto sectionsBefore = sections.size();
    rebuildSections();
    // Anything but the removal of that one row (a list read anew, duplicates, the only
    // section's header coming or going) is told as a whole new content.
    const bool headersFlipped = !displayHeaderForOnlySection_ && sections.size() == 1 && sectionsBefore == 2;
    if (!rowStillThere || records_.size() + 1 != before || headersFlipped)
        return report(ScreenChange::of(ScreenChange::Kind::reloadData));
    if (onlyRowOfSection && sections.size() + 1 == sectionsBefore)
        return report(ScreenChange::sectionsDeleted({indexPath.section}));
    report(ScreenChange::rowsDeleted({indexPath}));
}

void RecordListDataSource::report(const ScreenChange& change) const {
    if (changeHandler) changeHandler(change);
}

}  // namespace purso
