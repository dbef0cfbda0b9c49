#include "BenchJournal.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "model/DateFunctions.h"

namespace purso::bench {

namespace {

template <class T>
T number(std::string_view text) {
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

struct Line {
    double amount = 0;
    std::string_view category;
    std::string_view subcategory;  // empty for none
    std::string_view note;
    TimeStamp date = 0;
    Day::Data day;
};

std::optional<Line> parseLine(std::string_view line) {
    const auto first = line.find(',');
    const auto second = line.find(',', first + 1);
    const auto third = line.find(',', second + 1);
    const auto last = line.rfind(',');
    if (first == line.npos || second == line.npos || third == line.npos || last < third) return std::nullopt;
    Line result;
    result.amount = number<double>(line.substr(0, first));
    result.category = line.substr(first + 1, second - first - 1);
    result.subcategory = line.substr(second + 1, third - second - 1);
    if (result.subcategory == "(null)") result.subcategory = {};
    result.note = line.substr(third + 1, last - third - 1);
    const std::string_view date = line.substr(last + 1);  // yyyy-MM-dd HH:mm:ss
    if (date.size() < 19) return std::nullopt;
    result.day = {number<int>(date.substr(0, 4)), number<int>(date.substr(5, 2)),
                  number<int>(date.substr(8, 2))};
    const auto stamp =
        makeTimeStamp(result.day.year, result.day.month, result.day.day, number<int>(date.substr(11, 2)),
                      number<int>(date.substr(14, 2)), number<int>(date.substr(17, 2)));
    if (!stamp) return std::nullopt;
    result.date = *stamp;
    return result;
}

}  // namespace

std::vector<Record> readJournal(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    const auto* categorySpace = IdentifierSpace::intern("x-purso://BENCH/Category/p");
    const auto* subcategorySpace = IdentifierSpace::intern("x-purso://BENCH/Subcategory/p");
    const auto* recordSpace = IdentifierSpace::intern("x-purso://BENCH/Record/p");
    const auto* daySpace = IdentifierSpace::intern("x-purso://BENCH/Day/p");
    const auto* monthSpace = IdentifierSpace::intern("x-purso://BENCH/Month/p");

    std::unordered_map<std::string, Shared<Category>> categories;
    std::map<std::pair<std::string, std::string>, SharedOptional<Subcategory>> subcategories;
    std::map<std::tuple<int, int, int>, Day> days;
    std::map<std::pair<int, int>, Month> months;
    std::int64_t nextRow = 1;

    std::vector<Record> records;
    std::size_t start = text.find('\n');  // the title line
    while (start != std::string::npos && start < text.size()) {
        const std::size_t end = text.find('\n', start + 1);
        const std::string_view line(text.data() + start + 1,
                                    (end == std::string::npos ? text.size() : end) - start - 1);
        start = end;
        const auto parsed = parseLine(line);
        if (!parsed) continue;

        Record record;
        record.id = Identifier<Record>(recordSpace, static_cast<std::int64_t>(records.size()) + 1);
        record.data.amount = parsed->amount;
        const std::string categoryName(parsed->category);
        auto [category, newCategory] = categories.try_emplace(categoryName);
        if (newCategory) category->second = Category{Identifier<Category>(categorySpace, nextRow++), {categoryName}};
        record.data.category = category->second;
        if (!parsed->subcategory.empty()) {
            auto [sub, newSub] = subcategories.try_emplace({categoryName, std::string(parsed->subcategory)});
            if (newSub)
                sub->second = Subcategory{Identifier<Subcategory>(subcategorySpace, nextRow++), {sub->first.second}};
            record.data.subcategory = sub->second;
        }
        if (parsed->note != "(null)") record.data.note = std::string(parsed->note);
        record.data.date = parsed->date;
        const Day::Data& d = parsed->day;
        Day& day = days[{d.year, d.month, d.day}];
        if (day.recordCount++ == 0) {
            day.id = Identifier<Day>(daySpace, d.year * 10000 + d.month * 100 + d.day);
            day.data = d;
        }
        Month& month = months[{d.year, d.month}];
        if (month.recordCount++ == 0) {
            month.id = Identifier<Month>(monthSpace, d.year * 100 + d.month);
            month.data = {d.year, d.month};
        }
        records.push_back(std::move(record));
    }

    // Buckets carry their final entry counts, as a fetch after the last save would show them,
    // one copy of each shared by its entries.
    std::map<std::tuple<int, int, int>, Shared<Day>> sharedDays(days.begin(), days.end());
    std::map<std::pair<int, int>, Shared<Month>> sharedMonths(months.begin(), months.end());
    for (Record& record : records) {
        const Day::Data d = dayComponents(record.data.date);
        record.day = sharedDays.at({d.year, d.month, d.day});
        record.month = sharedMonths.at({d.year, d.month});
    }
    // The file is oldest first; report records come newest first.
    return {std::make_move_iterator(records.rbegin()), std::make_move_iterator(records.rend())};
}

std::string journalPath(std::size_t count) {
    const char* folder = std::getenv("PURSO_STATS_BENCH_DATA");
    const std::string name = count >= 1'000'000 && count % 1'000'000 == 0
                                 ? std::to_string(count / 1'000'000) + "m"
                                 : std::to_string(count / 1000) + "k";
    return std::string(folder && *folder ? folder : "/tmp/purso-stats-bench") + "/journal_" + name + ".csv";
}

const std::vector<Record>& journalOf(std::size_t count) {
    static std::map<std::size_t, std::vector<Record>> journals;
    auto [it, inserted] = journals.try_emplace(count);
    if (inserted) it->second = readJournal(journalPath(count));
    return it->second;
}

}  // namespace purso::bench
