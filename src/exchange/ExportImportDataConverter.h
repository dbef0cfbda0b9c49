#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/PlainRecordView.h"
#include "model/PlainRecordData.h"

namespace purso {

// One entry <-> one line of the exchange file. The only place that knows the line layout.
class ExportImportDataConverter {
public:
    virtual ~ExportImportDataConverter() = default;
    // The localized titles of the five fields, joined by commas.
    virtual std::string makeTitleLine() = 0;
    // One entry line, without a line feed.
    virtual std::string makeLine(const PlainRecordData& record) = 0;
    // Nothing for a line that is not an entry (the title line, a broken line); the caller skips it.
    virtual std::optional<PlainRecordData> parseLine(std::string_view line) = 0;
    // makeLine appended to `out`, for writing a whole file without a text per line.
    virtual void appendLine(const PlainRecordView& record, std::string& out) = 0;
};

}  // namespace purso
