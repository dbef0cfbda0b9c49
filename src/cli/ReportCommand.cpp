// report: the statistics service over the entries the report's choices select.
#include <fmt/core.h>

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

class Printer {
public:
    Printer(Session& session, const Selection& selection) : session_(session), selection_(selection) {
        json_ = selectionJson(selection);
    }

    std::string amount(double value) const {
        return signedAmount(session_.context().amounts().amountText(value), value > 0);
    }

    nlohmann::json& json() { return json_; }

    void finish(const std::string& body) const {
        if (session_.json) return printJson(json_);
        fmt::print("{}\n\n{}", selectionHeading(session_, selection_), body);
    }

private:
    Session& session_;
    const Selection& selection_;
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
    Printer printer(session, *selection);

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
