// report: the statistics service over the entries the report's choices select.
#include <fmt/core.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Selection.h"
#include "reports/AveragesItem.h"
#include "reports/ReportByCategoriesItem.h"
#include "reports/ReportSelection.h"
#include "text/LocalizedText.h"

namespace purso::cli {

namespace {

std::string summaryItemKey(SummaryItem item) {
    switch (item) {
        case SummaryItem::income: return "income";
        case SummaryItem::expenses: return "expenses";
        case SummaryItem::total: return "total";
    }
    return {};
}

constexpr SummaryItem kSummaryItems[] = {SummaryItem::income, SummaryItem::expenses, SummaryItem::total};

// A field of a CSV line (RFC 4180): quoted when it holds a separator, a quote or a line break.
// A text that a spreadsheet would take for a formula (= + - @, a tab or a carriage return first)
// is kept text by a leading apostrophe, as spreadsheets themselves mark text.
std::string csvText(const std::string& text) {
    std::string field = text;
    if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos)
        field.insert(0, 1, '\'');
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Amounts exact to the cent, with a point whatever the locale.
std::string csvAmount(double value) { return fmt::format("{:.2f}", value); }

std::string csvLine(const std::vector<std::string>& fields) { return fmt::format("{}\n", fmt::join(fields, ",")); }

// The report's table for spreadsheets, from the values its JSON holds: one title line, then one
// line a row. No period heading: the table alone.
std::string csvTable(const std::string& kind, const nlohmann::json& json) {
    std::string table;
    const auto sums = [&](const nlohmann::json& row, std::vector<std::string> fields) {
        for (const char* key : {"income", "expenses"}) fields.push_back(csvAmount(row[key].get<double>()));
        fields.push_back(csvAmount(row["income"].get<double>() + row["expenses"].get<double>()));
        return csvLine(fields);
    };
    if (kind == "summary") {
        table = csvLine({"income", "expenses", "total", "recordCount"});
        table += csvLine({csvAmount(json["income"].get<double>()), csvAmount(json["expenses"].get<double>()),
                          csvAmount(json["total"].get<double>()), std::to_string(json["recordCount"].get<std::size_t>())});
    } else if (kind == "categories" || kind == "subcategories") {
        table = csvLine({"section", "name", "value", "fraction"});
        for (const char* section : {"income", "expenses", "total"})
            for (const auto& item : json[section])
                table += csvLine({section, csvText(item["name"].get<std::string>()), csvAmount(item["value"].get<double>()),
                                  fmt::format("{:.4f}", item["fraction"].get<double>())});
    } else if (kind == "months" || kind == "days") {
        const char* key = kind == "months" ? "month" : "date";
        table = csvLine({key, "income", "expenses", "total"});
        for (const auto& row : json["periods"]) table += sums(row, {row[key].get<std::string>()});
    } else if (kind == "averages") {
        table = csvLine({"span", "income", "expenses", "total"});
        for (const char* span : {"daily", "weekly", "monthly", "annually"}) {
            const auto& row = json[span];
            table += csvLine({span, csvAmount(row["income"].get<double>()), csvAmount(row["expenses"].get<double>()),
                              csvAmount(row["total"].get<double>())});
        }
    }
    return table;
}

class Printer {
public:
    Printer(Session& session, const Selection& selection, std::string csvKind)
        : session_(session), selection_(selection), csvKind_(std::move(csvKind)) {
        json_ = selectionJson(selection);
    }

    std::string amount(double value) const {
        return signedAmount(session_.context().amounts().amountText(value), value > 0);
    }

    nlohmann::json& json() { return json_; }

    void finish(const std::string& body) const {
        if (!csvKind_.empty()) return (void)fmt::print("{}", csvTable(csvKind_, json_));
        if (session_.json) return printJson(json_);
        fmt::print("{}\n\n{}", selectionHeading(session_, selection_), body);
    }

private:
    Session& session_;
    const Selection& selection_;
    std::string csvKind_;  // the report's kind when it is printed as CSV
    nlohmann::json json_;
};

template <class T>
std::string categoriesBody(Printer& printer, const GenericReportByCategories<T>& report) {
    std::string body;
    for (const auto& section : makeReportByCategoriesSections(report)) {
        auto& list = printer.json()[summaryItemKey(section.summaryItem)] = nlohmann::json::array();
        body += localizedText("ReportFlow", summaryItemKey(section.summaryItem)) + "\n";
        for (const auto& item : section.items) {
            list.push_back({{"name", item.category.data.name}, {"value", item.value}, {"fraction", item.fraction}});
            body += fmt::format("  {:<24} {:>14}  {:>6}%\n", item.category.data.name, printer.amount(item.value),
                                percentageText(item.fraction));
        }
    }
    // Sections without entries are there for scripts too, as empty lists.
    for (SummaryItem item : kSummaryItems)
        if (!printer.json().contains(summaryItemKey(item))) printer.json()[summaryItemKey(item)] = nlohmann::json::array();
    return body;
}

template <class P>
std::string periodsBody(Printer& printer, const GenericReportByPeriods<P>& report,
                        const std::function<std::string(const P&)>& label,
                        const std::function<std::string(const P&)>& key, const char* keyName) {
    std::string body;
    auto& list = printer.json()["periods"] = nlohmann::json::array();
    for (const auto& period : report.periods) {
        const double income = period.total.income;
        const double expenses = period.total.expenses;
        list.push_back({{keyName, key(period.period)}, {"income", income}, {"expenses", expenses}});
        body += fmt::format("{:<28} {:>14} {:>14} {:>14}\n", label(period.period), printer.amount(income),
                            printer.amount(expenses), printer.amount(income + expenses));
    }
    if (!body.empty())
        body = fmt::format("{:<28} {:>14} {:>14} {:>14}\n", "", localizedText("ReportFlow", "income"),
                           localizedText("ReportFlow", "expenses"), localizedText("ReportFlow", "total")) +
               body;
    return body;
}

}  // namespace

int reportCommand(Session& session, const ReportArguments& arguments) {
    const std::string format = arguments.format.value_or(session.json ? "json" : "text");
    if (session.json && format != "json") return fail(kUsageError, fmt::format("--json and --format {} exclude each other", format));
    if (format == "json") session.json = true;
    const auto period = parsePeriodOptions(arguments.selection);
    if (!period) return fail(kUsageError, period.error());
    std::optional<std::pair<int, int>> month;
    if (arguments.kind == "days") {
        const auto parsed = parseYearMonth(arguments.month.value_or(""));
        if (!parsed) return fail(kUsageError, parsed.error());
        month = *parsed;
    }

    auto& context = session.context();
    std::optional<Category> category;
    if (arguments.kind == "subcategories") {
        const auto categories = context.dependencies().storage().categories();
        if (!categories) return fail(kFailure, "the categories could not be read");
        const auto found = findNamed(*categories, *arguments.category);
        if (!found) return fail(kFailure, fmt::format("unknown category '{}'", *arguments.category));
        category = *found;
    }
    const auto selection = resolveSelection(session, *period, arguments.selection.categories, Purpose::report);
    if (!selection) return fail(kFailure, selection.error());
    const RecordArray records = fetchSelection(session, selection->predicate);
    const RecordRange all(*records);
    const auto& stats = context.stats();
    Printer printer(session, *selection, format == "csv" ? arguments.kind : std::string());

    if (arguments.kind == "summary") {
        const Summary summary = stats.makeSummary(all);
        std::string body;
        for (SummaryItem item : kSummaryItems) {
            printer.json()[summaryItemKey(item)] = summaryValue(summary, item);
            body += fmt::format("{:<16} {:>14}\n", localizedText("ReportFlow", summaryItemKey(item)),
                                printer.amount(summaryValue(summary, item)));
        }
        printer.json()["recordCount"] = records->size();
        printer.finish(body);
    } else if (arguments.kind == "categories") {
        printer.finish(categoriesBody(printer, stats.makeReportByCategories(all, stats.makeSummary(all))));
    } else if (arguments.kind == "subcategories") {
        // Every entry of the category, income and expenses alike.
        const auto selected = recordsOfCategory(all, *category, SummaryItem::total);
        const RecordRange range(selected);
        printer.json()["category"] = category->data.name;
        printer.finish(categoriesBody(printer, stats.makeReportBySubcategories(range, stats.makeSummary(range))));
    } else if (arguments.kind == "months") {
        const auto& periods = context.periods();
        printer.finish(periodsBody<Month>(
            printer, stats.makeReportByMonths(all),
            [&](const Month& m) { return periods.monthText(m.data.year, m.data.month, icu::Locale::getDefault()); },
            [](const Month& m) { return isoMonth(m.data.year, m.data.month); }, "month"));
    } else if (arguments.kind == "days") {
        const auto months = stats.makeReportByMonths(all);
        const auto found = std::find_if(months.periods.begin(), months.periods.end(), [&](const auto& p) {
            return p.period.data.year == month->first && p.period.data.month == month->second;
        });
        std::vector<const Record*> selected;
        if (found != months.periods.end()) selected = recordsOfMonth(all, found->period);
        const auto& periods = context.periods();
        printer.json()["month"] = isoMonth(month->first, month->second);
        printer.finish(periodsBody<Day>(
            printer, stats.makeReportByDays(RecordRange(selected)),
            [&](const Day& d) {
                return periods.dayText(d.data.year, d.data.month, d.data.day, DayStringFormat::short_,
                                       icu::Locale::getDefault());
            },
            [](const Day& d) { return isoDate(d.data.year, d.data.month, d.data.day); }, "date"));
    } else if (arguments.kind == "averages") {
        const int dayCount = averagesDayCount(selection->predicate.interval, all, context.dependencies().dayCounterService());
        const Averages averages = stats.makeAverages(all, dayCount);
        printer.json()["dayCount"] = dayCount;
        struct Span {
            const char* key;
            const char* text;
            AveragesItem (*make)(SummaryItem);
        };
        const Span spans[] = {{"daily", "daily", AveragesItem::daily},
                              {"weekly", "weekly", AveragesItem::weekly},
                              {"monthly", "monthly", AveragesItem::monthly},
                              {"annually", "annual", AveragesItem::annually}};
        std::string body = fmt::format("{:<16} {:>14} {:>14} {:>14}\n", "", localizedText("ReportFlow", "income"),
                                       localizedText("ReportFlow", "expenses"), localizedText("ReportFlow", "total"));
        for (const auto& span : spans) {
            auto& row = printer.json()[span.key];
            body += fmt::format("{:<16}", localizedText("ReportFlow", span.text));
            for (SummaryItem item : kSummaryItems) {
                const double value = averagesItemValue(averages, span.make(item));
                row[summaryItemKey(item)] = value;
                body += fmt::format(" {:>14}", printer.amount(value));
            }
            body += "\n";
        }
        printer.finish(body);
    }
    return 0;
}

}  // namespace purso::cli
