/*
 * Keeps categories, subcategories and entries in plain vectors and maps, and answers the flow's
 * reads and writes straight from them. The constructor seeds the entries, pickers and batch
 * questions read the same lists, and edits or batch changes write to the vector that the next
 * question scans, so a test sees its own changes at once. Tests may also set the public fields
 * directly, for example to drop a category while its entries stay. Batch questions are logged and
 * change attempts counted before they are checked, so refused or failing ones show up too.
 */
#pragma once

// A small journal in memory that answers every question of the batch changes flow: the batch
// questions and change, the pickers' lists, the period choice's stored period, the note size and
// the entry screen's settings and edits.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/BatchChangesFlow.h"
#include "model/DateFunctions.h"
#include "text/LocalizedText.h"

namespace purso::testing {

// The identifier is made from the name, so the same name gives an equal identifier: "Food" is
// "c:Food" wherever it is built.
inline Category category(const std::string& name) { return {Identifier<Category>("c:" + name), {name}}; }
inline Subcategory subcategory(const std::string& name) { return {Identifier<Subcategory>("s:" + name), {name}}; }

// Noon of the given day, so tests can reach the day's bounds by adding or taking 12 hours. The
// date must exist, because the result is dereferenced unchecked.
inline TimeStamp at(int year, int month, int day) { return *makeTimeStamp(year, month, day, 12); }

// Food (with Lunch): two lunches, on 5 January and 5 February 2024, and an entry without a
// subcategory on 20 January; Transport (with Bus): one entry on 6 January. A batch question about
// a category or subcategory it no longer holds takes nothing, and a change whose category,
// subcategory or entries are not all there gives no answer.
struct BatchJournalDouble final : BatchChangesFlow::DataSource, BatchChangesFlow::ActionDelegate {
    // The order fixes the identifiers: the entries become "r:0" to "r:3", and tests that index the
    // records rely on "with Anna" coming first.
    BatchJournalDouble() {
        add(food, lunch, "with Anna", at(2024, 1, 5));
        add(food, lunch, "alone", at(2024, 2, 5));
        add(food, std::nullopt, "with anna", at(2024, 1, 20));
        add(transport, std::nullopt, std::nullopt, at(2024, 1, 6));
    }

    void add(const Category& c, const std::optional<Subcategory>& s, std::optional<std::string> note, TimeStamp date) {
        (void)addRecord({-1, c, s, std::move(note), date});
    }
    // Files an entry into its day, as the store does.
    static void file(Record& r) {
        // The day's identifier comes from the date alone, so entries of one day share it: 5
        // January 2024 gives "d:2024-1-5" at any hour.
        const auto d = dayComponents(r.data.date);
        r.day = Day{Identifier<Day>("d:" + std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
                                    std::to_string(d.day)),
                    d, 0};
    }

    bool holds(const Identifier<Category>& id) const {
        return std::any_of(categoryList.begin(), categoryList.end(), [&](const Category& c) { return c.id == id; });
    }
    // Looks only under the given owner, so Lunch asked for under Transport is not found. It uses
    // find because a const method cannot use the map's inserting operator.
    std::optional<Subcategory> subcategoryOf(const Identifier<Category>& owner, const Identifier<Subcategory>& id) const {
        const auto found = subcategoryLists.find(owner);
        if (found == subcategoryLists.end()) return std::nullopt;
        for (const auto& s : found->second)
            if (s.id == id) return s;
        return std::nullopt;
    }
    // Reads the category of each entry unchecked, so every entry in the journal must have one.
    std::vector<Record> of(const Identifier<Category>& id) const {
        std::vector<Record> found;
        for (const auto& r : records)
            if (r.data.category->id == id) found.push_back(r);
        return found;
    }

    // The batch screen

    RecordFetchPredicate predicate(const PeriodType& periodType,
                                   const std::optional<std::vector<std::string>>&) override {
        RecordFetchPredicate p;
        // Only a custom period carries its bounds over; for any other the interval stays unset,
        // which the question below treats as no limit.
        if (const auto* interval = periodType.asCustom()) p.interval = *interval;
        return p;
    }

    StorageResult<std::vector<Record>> batchRecords(const BatchFetchPredicate& p) override {
        // Logged before the failure check, so a test can see that a failing question was asked.
        questions.push_back(p);
        if (failing) return std::unexpected(StorageError::fetchFailed);
        std::vector<Record> found;
        using Choice = SubcategoryChoice::Kind;
        const auto& one = p.subcategory.id;
        // Entries outlive a category dropped from the list, so this check, not the scan, is what
        // makes a question about it come back empty. A question for one subcategory also needs its
        // identifier, which makes the later dereference valid.
        if (!holds(p.categoryId) || (p.subcategory.kind == Choice::one && (!one || !subcategoryOf(p.categoryId, *one))))
            return found;
        for (const auto& r : records) {
            if (r.data.category->id != p.categoryId) continue;
            if (p.subcategory.kind == Choice::none && r.data.subcategory) continue;
            if (p.subcategory.kind == Choice::one && (!r.data.subcategory || r.data.subcategory->id != *one)) continue;
            // An entry without a note fails any note condition. The search is case-sensitive:
            // "anna" finds "with anna" but not "with Anna".
            if (p.noteContains && (!r.data.note || r.data.note->find(*p.noteContains) == std::string::npos)) continue;
            // Both ends belong to the interval, so an entry dated exactly at its start or end is
            // taken.
            if (p.interval && (r.data.date < p.interval->start || r.data.date > p.interval->end)) continue;
            found.push_back(r);
        }
        return found;
    }

    std::optional<StorageDone> applyBatchChange(const Identifier<Category>& c, const std::optional<Identifier<Subcategory>>& s,
                                                const std::vector<Record>& moved) override {
        // Counts attempts, not successes: a refused change raises it as well.
        ++changes;
        if (!holds(c) || (s && !subcategoryOf(c, *s))) return std::nullopt;
        // All entries are looked up before the first is written, so a refusal leaves the journal
        // as it was. An empty list passes and succeeds without moving anything.
        for (const auto& m : moved)
            if (std::none_of(records.begin(), records.end(), [&](const Record& r) { return r.id == m.id; }))
                return std::nullopt;
        // The lookup cannot miss, since holds was checked above. The entries get the category as
        // the journal holds it now, name included.
        const Category target = *std::find_if(categoryList.begin(), categoryList.end(),
                                              [&](const Category& k) { return k.id == c; });
        for (const auto& m : moved)
            for (auto& r : records)
                if (r.id == m.id) {
                    r.data.category = target;
                    // Without a new subcategory the old one is cleared, as it belongs to the
                    // category being left.
                    r.data.subcategory = s ? subcategoryOf(c, *s) : std::nullopt;
                }
        return StorageDone{};
    }

    // The pickers

    StorageResult<std::vector<Category>> categories() override { return categoryList; }
    StorageResult<std::vector<Category>> categoriesMatching(std::string_view text) override {
        std::vector<Category> found;
        for (const auto& c : categoryList)
            if (c.data.name.find(text) != std::string::npos) found.push_back(c);
        return found;
    }
    // The stored subcategories only: the picking flow adds the rows that stand for a choice.
    StorageResult<std::vector<Subcategory>> subcategories(const Identifier<Category>& owner) override {
        // An owner without a list gets an empty one here, so the answer is empty rather than a
        // failure.
        return subcategoryLists[owner];
    }
    StorageResult<std::vector<Subcategory>> subcategoriesMatching(const Identifier<Category>& owner,
                                                                  std::string_view) override {
        // The search text is ignored: the answer is the owner's full list.
        return subcategories(owner);
    }
    std::optional<int> subcategoriesCount(const Identifier<Category>& owner) override {
        return static_cast<int>(subcategoryLists[owner].size());
    }
    StorageDone createCategory(std::string_view name) override {
        categoryList.push_back(category(std::string(name)));
        return {};
    }
    StorageDone createSubcategory(std::string_view name, const Identifier<Category>& owner) override {
        subcategoryLists[owner].push_back(subcategory(std::string(name)));
        return {};
    }

    // The period choice, the note and date screens, the entry screen

    PeriodType storedPeriodType(Purpose purpose) const override {
        // A purpose with nothing stored yet answers with all records.
        const auto found = storedPeriods.find(purpose);
        return found == storedPeriods.end() ? PeriodType::allRecords() : found->second;
    }
    void storePeriodType(const PeriodType& value, Purpose purpose) override { storedPeriods.insert_or_assign(purpose, value); }
    int noteFontSize() const override { return 1; }
    DateInputType recordDateInputType() const override { return DateInputType::standardPicker; }
    DateInputType periodDateInputType() const override { return DateInputType::standardPicker; }
    bool isQuickInputEnabled() const override { return false; }
    bool isShakeToClearEnabled() const override { return false; }

    StorageDone addRecord(const Record::Data& data) override {
        Record r;
        // Numbered by the current size, which stays unique as long as entries are not removed.
        r.id = Identifier<Record>("r:" + std::to_string(records.size()));
        r.data = data;
        file(r);
        records.push_back(r);
        return {};
    }
    StorageDone updateRecord(const Identifier<Record>& id, const Record::Data& data) override {
        for (auto& r : records)
            if (r.id == id) {
                r.data = data;
                // The new data may carry another date, so the entry is filed again into its day.
                file(r);
                return {};
            }
        return std::unexpected(StorageError::contextNotSaved);
    }

    // These four must stay above the lists, whose initializers copy them; members are initialized
    // in the order they are declared.
    Category food = category("Food");
    Category transport = category("Transport");
    Subcategory lunch = subcategory("Lunch");
    Subcategory bus = subcategory("Bus");
    std::vector<Category> categoryList{food, transport};
    std::unordered_map<Identifier<Category>, std::vector<Subcategory>> subcategoryLists{{food.id, {lunch}}, {transport.id, {bus}}};
    std::vector<Record> records;
    std::map<Purpose, PeriodType> storedPeriods;
    std::vector<BatchFetchPredicate> questions;
    // Makes batchRecords fail; the other answers ignore it.
    bool failing = false;
    int changes = 0;
};

}  // namespace purso::testing
