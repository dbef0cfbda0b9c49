#pragma once

#include <memory>

#include "exchange/ExportImportDataConverter.h"
#include "exchange/ExportService.h"

namespace purso {

class BackgroundQueue;
class MainQueue;

// Turns entries into the bytes of an exchange file: the title line, then one line per entry.
// The service and the queues must outlive the work posted to them.
class CsvExportService final : public ExportService {
public:
    using Error = ExportServiceError;

    CsvExportService(std::shared_ptr<ExportImportDataConverter> converter,
                                BackgroundQueue& background, MainQueue& main)
        : converter_(std::move(converter)), background_(background), main_(main) {}

    void exportRecords(RecordArray records, ExportOrder order, Progress progress,
                       Completion completion) override;

    // The file's bytes, made on the caller's thread; progress is called there too.
    std::expected<std::string, Error> makeFile(const std::vector<Record>& records, ExportOrder order,
                                                const Progress& progress) const;

private:
    std::shared_ptr<ExportImportDataConverter> converter_;
    BackgroundQueue& background_;
    MainQueue& main_;
};

}  // namespace purso
