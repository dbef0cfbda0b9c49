#include "exchange/CsvExportService.h"

#include "exchange/ExportImportConstants.h"
#include "exchange/ProgressStep.h"
#include "exchange/Utf8Validation.h"

namespace purso {

namespace {

// Typical lines are well under this; one reservation saves the regrowth of a 60 MB text.
constexpr std::size_t kExpectedLineLength = 64;

}  // namespace

std::expected<std::string, ExportServiceError> CsvExportService::makeFile(
    const std::vector<Record>& records, ExportOrder order, const Progress& progress) const {
    const std::size_t n = records.size();
    const std::size_t step = progressStep(n);
    std::string text = converter_->makeTitleLine();
    text.reserve(text.size() + n * kExpectedLineLength);
    for (std::size_t i = 0; i < n; ++i) {
        if (progress && i % step == 0) progress(static_cast<double>(i) / static_cast<double>(n));
        const Record& record = order == ExportOrder::asGiven ? records[i] : records[n - 1 - i];
        text.push_back(ExportImportConstants::lineSeparator);
        converter_->appendLine(plainRecordView(record), text);
    }
    // Names and notes are bytes from the store; a file that an import would refuse as a whole
    // must not pass for a backup.
    if (!isValidUtf8(text)) return std::unexpected(Error::conversionToDataFailed);
    return text;
}

}  // namespace purso
