#pragma once

#include <memory>

#include "exchange/ExportImportDataConverter.h"
#include "exchange/ExportService.h"

namespace purso {

// Turns entries into the bytes of an exchange file: the title line, then one line per entry.
// The service and the queues must outlive the work posted to them.
class CsvExportService final : public FileExportService {
public:
    using Error = ExportServiceError;

    CsvExportService(std::shared_ptr<ExportImportDataConverter> converter, BackgroundQueue& background,
                     MainQueue& main)
        : FileExportService(background, main), converter_(std::move(converter)) {}

    std::expected<std::string, Error> makeFile(const std::vector<Record>& records, ExportOrder order,
                                               const Progress& progress) const override;

private:
    std::shared_ptr<ExportImportDataConverter> converter_;
};

}  // namespace purso
