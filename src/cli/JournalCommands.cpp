// add, journal, search and categories: the journal's own questions to the store.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Selection.h"
#include "journal/JournalPeriodCellViewModel.h"
#include "model/DateFunctions.h"
#include "model/JournalValues.h"
#include "model/PlainRecordData.h"
#include "text/LocalizedText.h"

namespace purso::cli {

namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

std::string timeText(TimeStamp date) {
    const auto time = timeComponents(date);
    return fmt::format("{:02}:{:02}", time.hour, time.minute);
}

void printRecords(Session& session, const std::vector<Record>& records, bool withDate) {
    if (session.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& record : records) list.push_back(recordJson(record));
        return printJson(list);
    }
    const auto& amounts = session.context().amounts();
    for (const auto& record : records) {
        const auto when = withDate ? isoDateTime(record.data.date).substr(0, 10) + " " + timeText(record.data.date)
                                   : timeText(record.data.date);
        fmt::print("{}  {}\n", when, recordLine(record, amounts));
    }
}

}  // namespace

int addCommand(Session& session, const AddArguments& arguments) {
    const auto amount = parseAmount(arguments.amount);
    if (!amount) return fail(kUsageError, amount.error());
    std::optional<TimeStamp> date;
    if (arguments.date) {
        const auto parsed = parseDateTime(*arguments.date);
        if (!parsed) return fail(kUsageError, parsed.error());
        date = *parsed;
    }
    // Sums are kept in whole cents: an amount beyond them could be stored but never summed.
    if (!isStorableAmount(*amount)) return fail(kUsageError, fmt::format("bad amount '{}': too large", arguments.amount));
    PlainRecordData entry;
    entry.amount = *amount;
    entry.category = trimmed(arguments.category);
    if (entry.category.empty()) return fail(kUsageError, "the category needs a name");
    if (arguments.subcategory) {
        entry.subcategory = trimmed(*arguments.subcategory);
        if (entry.subcategory->empty()) return fail(kUsageError, "the subcategory needs a name");
    }
    entry.note = arguments.note;

    auto& context = session.context();
    // Now in whole seconds, as --date and the exchange file give times: a fraction would make
    // the entry differ from its own export, and a join of that file would add it twice.
    entry.date = date ? *date : std::floor(context.dependencies().dateService().currentDate());
    // The import's path: names found exactly or created, and all of it one change that either
    // reaches the file whole or not at all.
    auto& storage = context.dependencies().storage();
    if (auto opened = storage.openImportContext(); !opened)
        return fail(kFailure, "the entry could not be stored: " + storeFailure(storage));
    if (!storage.importRecord(entry)) {
        const auto why = storeFailure(storage);
        storage.abandonImportContext();
        return fail(kFailure, "the entry could not be stored: " + why);
    }
    storage.commitImportContext();
    if (auto saved = storage.save(); !saved) {
        const auto why = storeFailure(storage);
        storage.abandonImportContext();
        return fail(kFailure, "the entry could not be saved: " + why);
    }

    if (session.json) {
        printJson({{"date", isoDateTime(entry.date)},
                   {"amount", entry.amount},
                   {"category", entry.category},
                   {"subcategory", entry.subcategory ? nlohmann::json(*entry.subcategory) : nlohmann::json(nullptr)},
                   {"note", entry.note ? nlohmann::json(*entry.note) : nlohmann::json(nullptr)}});
        return 0;
    }
    const std::string amountText = context.amounts().amountText(entry.amount);
    fmt::print("{} {}{}  {}\n", isoDateTime(entry.date).substr(0, 10), timeText(entry.date),
               fmt::format("  {}", signedAmount(amountText, entry.amount > 0)),
               entry.category + (entry.subcategory ? ": " + *entry.subcategory : ""));
    return 0;
}

int journalCommand(Session& session, const JournalArguments& arguments) {
    std::optional<std::pair<int, int>> wanted;
    if (arguments.month) {
        const auto parsed = parseYearMonth(*arguments.month);
        if (!parsed) return fail(kUsageError, parsed.error());
        wanted = *parsed;
        if (arguments.day && !makeTimeStamp(wanted->first, wanted->second, *arguments.day))
            return fail(kUsageError, fmt::format("no day {} in {}", *arguments.day, *arguments.month));
    } else if (arguments.day) {
        return fail(kUsageError, "a day needs its month: journal YYYY-MM DD");
    }

    auto& controller = session.context().controller();
    const auto& periods = session.context().periods();
    const auto months = controller.months();
    if (!months) return fail(kFailure, "the journal could not be read");

    if (!wanted) {
        if (session.json) {
            nlohmann::json list = nlohmann::json::array();
            for (const auto& month : *months)
                list.push_back({{"month", isoMonth(month.data.year, month.data.month)},
                                {"title", JournalPeriodCellViewModel::make(month, periods).period},
                                {"recordCount", month.recordCount}});
            printJson(list);
        } else {
            for (const auto& month : *months) {
                const auto row = JournalPeriodCellViewModel::make(month, periods);
                fmt::print("{}  {:<20}  {}\n", isoMonth(month.data.year, month.data.month), row.period, row.recordCount);
            }
        }
        return 0;
    }

    const auto month = std::find_if(months->begin(), months->end(), [&](const Month& m) {
        return m.data.year == wanted->first && m.data.month == wanted->second;
    });
    std::vector<Day> days;
    if (month != months->end()) {
        auto read = controller.days(month->id);
        if (!read) return fail(kFailure, "the journal could not be read");
        days = std::move(*read);
    }

    if (!arguments.day) {
        if (session.json) {
            nlohmann::json list = nlohmann::json::array();
            for (const auto& day : days)
                list.push_back({{"date", isoDate(day.data.year, day.data.month, day.data.day)},
                                {"title", JournalPeriodCellViewModel::make(day, periods).period},
                                {"recordCount", day.recordCount}});
            printJson(list);
        } else {
            for (const auto& day : days) {
                const auto row = JournalPeriodCellViewModel::make(day, periods);
                fmt::print("{}  {:<28}  {}\n", isoDate(day.data.year, day.data.month, day.data.day), row.period,
                           row.recordCount);
            }
        }
        return 0;
    }

    const auto day = std::find_if(days.begin(), days.end(), [&](const Day& d) { return d.data.day == *arguments.day; });
    std::vector<Record> records;
    if (day != days.end()) {
        auto read = controller.dayRecords(day->id);
        if (!read) return fail(kFailure, "the journal could not be read");
        records = std::move(*read);
    }
    printRecords(session, records, false);
    return 0;
}

int searchCommand(Session& session, const std::string& text) {
    const auto found = session.context().controller().searchRecords(text);
    if (!found) return fail(kFailure, "the journal could not be searched");
    printRecords(session, *found, true);
    return 0;
}

int categoriesCommand(Session& session, const std::optional<std::string>& name) {
    auto& storage = session.context().dependencies().storage();
    const auto categories = storage.categories();
    if (!categories) return fail(kFailure, "the categories could not be read");
    if (!name) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& category : *categories) {
            const int count = storage.subcategoriesCount(category.id).value_or(0);
            if (session.json)
                list.push_back({{"name", category.data.name}, {"subcategoryCount", count}});
            else
                fmt::print("{:<24}  {}\n", category.data.name,
                           localizedFormat("Plurals", "subcategories", {std::int64_t{count}}));
        }
        if (session.json) printJson(list);
        return 0;
    }
    const auto category = findNamed(*categories, *name);
    if (!category) return fail(kFailure, fmt::format("unknown category '{}'", *name));
    const auto subcategories = storage.subcategories(category->id);
    if (!subcategories) return fail(kFailure, "the subcategories could not be read");
    nlohmann::json list = nlohmann::json::array();
    for (const auto& subcategory : *subcategories) {
        if (session.json)
            list.push_back({{"name", subcategory.data.name}});
        else
            fmt::print("{}\n", subcategory.data.name);
    }
    if (session.json) printJson(list);
    return 0;
}

}  // namespace purso::cli
