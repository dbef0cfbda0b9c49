#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "exchange/ExportImportDataConverter.h"
#include "exchange/ImportService.h"
#include "storage/StorageServices.h"

namespace purso {

class BackgroundQueue;
class MainQueue;

// Reads an exchange file into the store under an import policy. The store is used only from
// the import's background task; the caller keeps other store work away meanwhile (the progress
// overlay covers the screens). The service, the store and the queues must outlive the work posted to them.
class ImportServiceImplementation final : public ImportService {
public:
    using _Error = ImportServiceError;

    ImportServiceImplementation(std::shared_ptr<ExportImportDataConverter> converter,
                                ImportableStorage& storage, BackgroundQueue& background, MainQueue& main)
        : converter_(std::move(converter)), storage_(storage), background_(background), main_(main) {}

    void importFileData(std::string data, ImportPolicy policy, Progress progress,
                        Completion completion) override;

    // The import itself, on the caller's thread; progress is called there too.
    std::expected<void, ImportFailure> importData(std::string_view data, ImportPolicy policy,
                                                  const Progress& progress);

private:
    std::expected<void, ImportFailure> run(std::string_view data, ImportPolicy policy,
                                           const Progress& progress);
    // Calls f with every valid line's entry, in file order.
    template <class F>
    void forEachEntry(std::string_view data, F&& f) const;
    // The read entries that equal no stored entry, each once, in file order.
    static std::vector<PlainRecordData> notStored(std::vector<PlainRecordData> read,
                                                  const std::vector<Record>& stored);

    std::shared_ptr<ExportImportDataConverter> converter_;
    ImportableStorage& storage_;
    BackgroundQueue& background_;
    MainQueue& main_;
};

// The text form of an entry in the diagnostic of a failed insert.
std::string description(const PlainRecordData& record);

}  // namespace purso
