#include "exchange/CsvExportImportDataConverter.h"

#include <array>
#include <cmath>

#include "exchange/AmountStringExportFormatter.h"
#include "exchange/ExchangeDateFormatter.h"
#include "exchange/ExportImportConstants.h"
#include "model/JournalValues.h"
#include "text/LocalizedText.h"

namespace purso {

namespace C = ExportImportConstants;

void appendSubstituted(std::string_view text, std::string& out) {
    for (const char c : text) {
        switch (c) {
            case C::comma: out.push_back(C::commaReplacement); break;
            case C::doubleQuote: out.push_back(C::doubleQuoteReplacement); break;
            case C::lineFeed: out.push_back(C::lineFeedReplacement); break;
            default: out.push_back(c);
        }
    }
}

std::string reverseSubstituted(std::string_view field) {
    std::string text(field);
    for (char& c : text) {
        if (c == C::commaReplacement)
            c = C::comma;
        else if (c == C::doubleQuoteReplacement)
            c = C::doubleQuote;
    }
    return text;
}

std::string CsvExportImportDataConverter::makeTitleLine() {
    static const std::string title = [] {
        std::string line;
        for (const char* key : {"sum", "category", "subcategory", "note", "date"}) {
            if (!line.empty()) line.push_back(C::fieldSeparator);
            line += localizedText("CSVTitle", key);
        }
        return line;
    }();
    return title;
}

void CsvExportImportDataConverter::appendLine(const PlainRecordView& record, std::string& out) {
    AmountStringExportFormatter::append(record.amount, out);
    out.push_back(C::fieldSeparator);
    appendSubstituted(record.category, out);
    for (const auto& optional : {record.subcategory, record.note}) {
        out.push_back(C::fieldSeparator);
        if (optional)
            appendSubstituted(*optional, out);
        else
            out.append(C::nullValue);
    }
    out.push_back(C::fieldSeparator);
    ExchangeDateFormatter::append(record.date, out);
}

std::string CsvExportImportDataConverter::makeLine(const PlainRecordData& record) {
    std::string line;
    appendLine(plainRecordView(record), line);
    return line;
}

std::optional<PlainRecordData> CsvExportImportDataConverter::parseLine(std::string_view line) {
    // The first five fields; more are ignored.
    std::array<std::string_view, 5> fields;
    std::size_t count = 0;
    std::size_t start = 0;
    while (count < fields.size()) {
        const auto comma = line.find(C::fieldSeparator, start);
        fields[count++] =
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (count < fields.size()) return std::nullopt;

    const auto amount = AmountStringExportFormatter::amount(fields[0]);
    // A line with an amount the journal cannot keep is not an entry.
    if (!amount || !isStorableAmount(*amount)) return std::nullopt;
    // A file with CR LF line ends leaves a carriage return after the date; surrounding white
    // space is no part of the date.
    std::string_view dateText = fields[4];
    while (!dateText.empty() &&
           (dateText.back() == '\r' || dateText.back() == ' ' || dateText.back() == '\t'))
        dateText.remove_suffix(1);
    while (!dateText.empty() && (dateText.front() == ' ' || dateText.front() == '\t'))
        dateText.remove_prefix(1);
    const auto date = ExchangeDateFormatter::date(dateText);
    if (!date) return std::nullopt;

    auto optional = [](std::string_view field) -> std::optional<std::string> {
        if (field == C::nullValue) return std::nullopt;
        return reverseSubstituted(field);
    };
    // Kept in whole cents, as the file would write it back.
    return PlainRecordData{wholeCents(*amount), reverseSubstituted(fields[1]), optional(fields[2]), optional(fields[3]),
                           *date};
}

}  // namespace purso
