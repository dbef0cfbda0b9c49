#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "model/DateFunctions.h"
#include "model/Record.h"

namespace purso::testing {

// Builds report records as the store delivers them: store-made identifiers, day and month
// buckets with their entry counts, newest first.
class JournalFixture {
public:
    Category category(const std::string& name) {
        auto [it, inserted] = categories_.try_emplace(name);
        if (inserted) it->second = {Identifier<Category>(space("Category"), nextRow_++), {name}};
        return it->second;
    }

    Subcategory subcategory(const std::string& name) {
        auto [it, inserted] = subcategories_.try_emplace(name);
        if (inserted) it->second = {Identifier<Subcategory>(space("Subcategory"), nextRow_++), {name}};
        return it->second;
    }

    // Adds an entry at noon of the given day.
    JournalFixture& add(double amount, const std::string& category, int year, int month, int day,
                        std::optional<std::string> subcategory = std::nullopt) {
        Record record;
        record.id = Identifier<Record>(space("Record"), nextRow_++);
        record.data.amount = amount;
        record.data.category = this->category(category);
        if (subcategory) record.data.subcategory = this->subcategory(*subcategory);
        record.data.date = *makeTimeStamp(year, month, day, 12);
        record.day = Day{{}, {year, month, day}, 0};
        record.month = Month{{}, {year, month}, 0};
        entries_.push_back(std::move(record));
        return *this;
    }

    // The entries with their buckets filled in, newest first.
    std::vector<Record> records() const {
        std::map<std::tuple<int, int, int>, int> dayCounts;
        std::map<std::pair<int, int>, int> monthCounts;
        for (const Record& r : entries_) {
            ++dayCounts[{r.day->data.year, r.day->data.month, r.day->data.day}];
            ++monthCounts[{r.month->data.year, r.month->data.month}];
        }
        std::vector<Record> result = entries_;
        for (Record& r : result) {
            const auto d = r.day->data;
            const auto m = r.month->data;
            r.day = Day{Identifier<Day>(space("Day"), d.year * 10000 + d.month * 100 + d.day), d,
                        dayCounts[{d.year, d.month, d.day}]};
            r.month = Month{Identifier<Month>(space("Month"), m.year * 100 + m.month), m, monthCounts[{m.year, m.month}]};
        }
        std::stable_sort(result.begin(), result.end(),
                         [](const Record& a, const Record& b) { return a.data.date > b.data.date; });
        return result;
    }

    static const IdentifierSpace* space(const std::string& entity) {
        return IdentifierSpace::intern("x-purso://TEST-STORE/" + entity + "/p");
    }

private:
    std::map<std::string, Category> categories_;
    std::map<std::string, Subcategory> subcategories_;
    std::vector<Record> entries_;
    std::int64_t nextRow_ = 1;
};

}  // namespace purso::testing
