#include "exchange/CsvExportService.h"

#include "exchange/ExportImportConstants.h"
#include "exchange/ProgressStep.h"
#include "exchange/Utf8Validation.h"
#include "platform/BackgroundQueue.h"
#include "platform/MainQueue.h"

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

void CsvExportService::exportRecords(RecordArray records, ExportOrder order, Progress progress,
                                                Completion completion) {
    background_.async([this, records = std::move(records), order, progress = std::move(progress),
                       completion = std::move(completion)] {
        Progress post;
        if (progress) {
            post = [this, &progress](double fraction) {
                main_.async([progress, fraction] { progress(fraction); });
            };
        }
        static const std::vector<Record> none;
        auto result = std::make_shared<std::expected<std::string, Error>>(
            makeFile(records ? *records : none, order, post));
        main_.async([completion, result] { completion(std::move(*result)); });
    });
}

}  // namespace purso
