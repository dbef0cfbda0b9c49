#pragma once

#include "exchange/ExportImportDataConverter.h"

namespace purso {

// The exchange line format. Holds no state besides the titles, which are looked up once per
// process, so one converter may serve an export and an import running at the same time.
class CsvExportImportDataConverter final : public ExportImportDataConverter {
public:
    std::string makeTitleLine() override;
    std::string makeLine(const PlainRecordData& record) override;
    std::optional<PlainRecordData> parseLine(std::string_view line) override;
    void appendLine(const PlainRecordView& record, std::string& out) override;
};

// A name or note as the file holds it: commas, double quotes and line feeds replaced.
void appendSubstituted(std::string_view text, std::string& out);
// The reverse of what can be reversed: semicolons back to commas, apostrophes to double quotes.
std::string reverseSubstituted(std::string_view field);

}  // namespace purso
