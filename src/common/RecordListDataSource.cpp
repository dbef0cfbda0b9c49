/*
 * Groups entries by day, newest day first, and serves them as table sections without copying the
 * entries. The shared array stays as given; a list of positions says which entries are shown.
 * Rebuilding arranges those positions into one block per day, and each section is a view of its
 * block, so the array and the grouped positions must outlive the sections. A deletion leaves
 * through deleteAction and returns to finishDelete, which drops the positions, rebuilds and
 * reports the smallest change that fits.
 */
#include "common/RecordListDataSource.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include <unicode/locid.h>

#include "common/RecordCellViewModel.h"

namespace purso {

namespace {

// Days are told apart by their whole value (identifier, date, record count); the date alone is
// enough to spread them.
struct DayDateHash {
    std::size_t operator()(const Day& day) const noexcept { return std::hash<Day::Data>{}(day.data); }
};

}  // namespace

RecordListDataSource::RecordListDataSource(std::shared_ptr<const ActualFormatAmountStringFormatter> actualAmountFormatter,
                                           std::shared_ptr<const PeriodStringFormatter> dayFormatter,
                                           DayStringFormat dayStringFormat, bool displayHeaderForOnlySection)
    : actualAmountFormatter_(std::move(actualAmountFormatter)),
      dayFormatter_(std::move(dayFormatter)),
      dayStringFormat_(dayStringFormat),
      displayHeaderForOnlySection_(displayHeaderForOnlySection) {}

void RecordListDataSource::setRecords(std::vector<Record> records) {
    // Shows the whole array in its own order: three records give positions 0, 1, 2. The size is
    // read before the records are moved away.
    std::vector<std::size_t> positions(records.size());
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    setRecords(std::make_shared<const std::vector<Record>>(std::move(records)), std::move(positions));
}

void RecordListDataSource::setRecords(RecordArray records, std::vector<std::size_t> positions) {
    // A null array is replaced by an empty one, so the code below can dereference records_ freely.
    records_ = records ? std::move(records) : std::make_shared<const std::vector<Record>>();
    const auto size = records_->size();
    // Positions past the end are dropped: with three records, {0, 5, 2} becomes {0, 2}.
    std::erase_if(positions, [size](std::size_t position) { return position >= size; });
    positions_ = std::move(positions);
    rebuildSections();
}

void RecordListDataSource::rebuildSections() {
    const auto& records = *records_;

    // One pass: each entry's group, groups in the order their days first appear. Entries of one
    // day usually come together, so most entries are placed by comparing with the group before.
    std::vector<Day> days;
    std::vector<std::size_t> counts;
    std::vector<std::uint32_t> groupOf(positions_.size());
    std::unordered_map<Day, std::uint32_t, DayDateHash> groupOfDay;
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        // Each shown record must have its day set, since it is dereferenced unchecked.
        const Day& day = *records[positions_[i]].day;
        if (days.empty() || !(days[last] == day)) {
            // A new day gets the current size of days as its index, before the push below, which
            // keeps days, counts and the map in step. A day seen before returns its old index.
            auto [found, added] = groupOfDay.try_emplace(day, static_cast<std::uint32_t>(days.size()));
            if (added) {
                days.push_back(day);
                counts.push_back(0);
            }
            last = found->second;
        }
        groupOf[i] = last;
        ++counts[last];
    }

    // Days by date, newest first; days of one date (values read at different times) keep their
    // order of appearance.
    std::vector<std::uint32_t> order(days.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return days[a].data > days[b].data; });

    // Each group's place in the grouped positions, then every entry into its place, in order.
    std::vector<std::size_t> start(days.size());
    // Example: records 0 and 2 fall on 3 May and record 1 on 5 May. The groups are 0 (3 May, count
    // 2) and 1 (5 May, count 1), and order is {1, 0}. Group 1 starts at 0, group 0 at 1, and
    // grouped_ becomes {1, 0, 2}.
    std::size_t offset = 0;
    for (auto group : order) {
        start[group] = offset;
        offset += counts[group];
    }
    grouped_.resize(positions_.size());
    // A copy, because filling advances these places while the sections below still need the
    // original starts.
    std::vector<std::size_t> next = start;
    for (std::size_t i = 0; i < positions_.size(); ++i) grouped_[next[groupOf[i]]++] = positions_[i];

    sections.clear();
    sections.reserve(order.size());
    // The views are taken only now that grouped_ has its final size; a later resize could move its
    // storage.
    const std::span<const std::size_t> all(grouped_);
    for (auto group : order)
        sections.push_back({days[group], DayRecords(&records, all.subspan(start[group], counts[group]))});
    // Titles are cached by section number, so a rebuild has to empty them all.
    titles_.assign(sections.size(), std::nullopt);
}

const Record* RecordListDataSource::recordAt(IndexPath indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= numberOfSections()) return nullptr;
    const auto& items = sections[static_cast<std::size_t>(indexPath.section)].items;
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(items.size())) return nullptr;
    return &items[static_cast<std::size_t>(indexPath.row)];
}

// Returns a copy, which stays valid when the list is rebuilt.
std::optional<Record> RecordListDataSource::record(IndexPath indexPath) const {
    const Record* found = recordAt(indexPath);
    return found ? std::optional<Record>(*found) : std::nullopt;
}

int RecordListDataSource::numberOfRows(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(sections[static_cast<std::size_t>(section)].items.size());
}

std::optional<std::string> RecordListDataSource::titleForHeader(int section) const {
    if (section < 0 || section >= numberOfSections()) return std::nullopt;
    if (sections.size() == 1 && !displayHeaderForOnlySection_) return std::nullopt;
    auto& title = titles_[static_cast<std::size_t>(section)];
    // The title is formatted on the first request and kept until the next rebuild.
    if (!title) {
        const auto& day = sections[static_cast<std::size_t>(section)].day.data;
        title = dayFormatter_->dayText(day.year, day.month, day.day, dayStringFormat_, icu::Locale::getDefault());
    }
    return title;
}

Cell RecordListDataSource::cell(IndexPath indexPath) const {
    const Record* found = recordAt(indexPath);
    if (!found) return Cell{};
    Cell cell = RecordCellViewModel::make(*found, *actualAmountFormatter_).cell();
    // The row can be swiped away only while a deleteAction is set.
    cell.deletable = static_cast<bool>(deleteAction);
    return cell;
}

void RecordListDataSource::commitDelete(IndexPath indexPath) {
    auto found = record(indexPath);
    if (!found || !deleteAction) return;
    // The answer may come after the list has gone, so the callback holds it weakly. It carries its
    // own copy of the record, because the row may show another entry by then. shared_from_this
    // needs this object to be owned by a shared_ptr.
    auto weak = std::weak_ptr<RecordListDataSource>(std::static_pointer_cast<RecordListDataSource>(shared_from_this()));
    deleteAction(*found, [weak, record = *found, indexPath](StorageDone done) {
        if (auto self = weak.lock()) self->finishDelete(record, indexPath, done.has_value());
    });
}

void RecordListDataSource::finishDelete(const Record& record, IndexPath indexPath, bool succeeded) {
    // Nothing was removed, so the sections stay as they are and only the swipe is closed.
    if (!succeeded) return report(ScreenChange::of(ScreenChange::Kind::endEditing, true));
    // The row named at the swipe, unless the list was read anew meanwhile.
    const Record* atRow = recordAt(indexPath);
    // Both facts describe the table as it is still displayed, so they are read before the rebuild.
    const bool rowStillThere = atRow && atRow->id == record.id;
    const bool onlyRowOfSection = rowStillThere && numberOfRows(indexPath.section) == 1;
    const auto before = positions_.size();
    const auto& records = *records_;
    // Drops every position with this identifier; the shared array itself is untouched. If two of
    // five positions match, three remain, and 3 + 1 differs from 5, which leads to the full reload
    // below.
    std::erase_if(positions_, [&](std::size_t position) { return records[position].id == record.id; });
    const auto sectionsBefore = sections.size();
    rebuildSections();
    // Anything but the removal of that one row (a list read anew, duplicates, the only
    // section's header coming or going) is told as a whole new content.
    const bool headersFlipped = !displayHeaderForOnlySection_ && sections.size() == 1 && sectionsBefore == 2;
    if (!rowStillThere || positions_.size() + 1 != before || headersFlipped)
        return report(ScreenChange::of(ScreenChange::Kind::reloadData));
    // A day's only row takes its header along, so the whole section is reported. This also covers
    // the last entry of all, when one section becomes none.
    if (onlyRowOfSection && sections.size() + 1 == sectionsBefore)
        return report(ScreenChange::sectionsDeleted({indexPath.section}));
    report(ScreenChange::rowsDeleted({indexPath}));
}

void RecordListDataSource::report(const ScreenChange& change) const {
    if (changeHandler) changeHandler(change);
}

}  // namespace purso
