#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "exchange/CsvExportImportDataConverter.h"
#include "exchange/CsvExportService.h"
#include "exchange/StoreImportService.h"
#include "storage/StoreFixture.h"
#include "support/ManualMainQueue.h"

namespace purso::testing {

// A real store with the export and import services; background work and main-queue work run
// when the test settles them.
class ExchangeTest : public StoreTest {
protected:
    // Runs background and main-queue work until neither has any left.
    void settle() {
        while (queue.drain() + main.drain() > 0) {
        }
    }

    std::expected<std::string, ExportServiceError> exportFile(RecordArray records, ExportOrder order,
                                                              std::vector<double>* progress = nullptr) {
        std::optional<std::expected<std::string, ExportServiceError>> result;
        ExportService::Progress report;
        if (progress) report = [progress](double f) { progress->push_back(f); };
        exporter.exportRecords(std::move(records), order, report, [&](auto r) { result = std::move(r); });
        EXPECT_FALSE(result) << "completes on the main queue, not before";
        settle();
        EXPECT_TRUE(result);
        return result ? *result : std::unexpected(ExportServiceError::conversionToDataFailed);
    }

    std::expected<void, ImportFailure> importFile(std::string data, ImportPolicy policy,
                                                  std::vector<double>* progress = nullptr) {
        return importInto(*store, std::move(data), policy, progress);
    }

    std::expected<void, ImportFailure> importInto(ImportableStorage& storage, std::string data,
                                                  ImportPolicy policy,
                                                  std::vector<double>* progress = nullptr) {
        StoreImportService importer(converter, storage, queue, main);
        std::optional<std::expected<void, ImportFailure>> result;
        ImportService::Progress report;
        if (progress) report = [progress](double f) { progress->push_back(f); };
        importer.importFileData(std::move(data), policy, {}, report, [&](auto r) { result = r; });
        settle();
        EXPECT_TRUE(result);
        return result ? *result : std::unexpected(ImportFailure(StorageError::contextNotSaved));
    }

    RecordArray allRecords() { return std::make_shared<const std::vector<Record>>(all()); }

    // The journal in the exchange form, newest first.
    std::vector<PlainRecordData> journal() {
        std::vector<PlainRecordData> entries;
        for (const auto& record : all()) entries.push_back(plainRecordData(record));
        return entries;
    }

    // Sorted, for comparing journals whose order among equal dates is the store's business.
    static std::vector<PlainRecordData> sorted(std::vector<PlainRecordData> entries) {
        auto key = [](const PlainRecordData& d) {
            return std::tie(d.date, d.amount, d.category, d.subcategory, d.note);
        };
        std::sort(entries.begin(), entries.end(),
                  [&](const auto& a, const auto& b) { return key(a) < key(b); });
        return entries;
    }

    ManualMainQueue main;
    std::shared_ptr<CsvExportImportDataConverter> converter =
        std::make_shared<CsvExportImportDataConverter>();
    CsvExportService exporter{converter, queue, main};
};

}  // namespace purso::testing
