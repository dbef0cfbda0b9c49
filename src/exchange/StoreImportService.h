#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "exchange/ExchangeLineSource.h"
#include "exchange/ExportImportDataConverter.h"
#include "exchange/ImportService.h"
#include "storage/StorageServices.h"

namespace purso {

class BackgroundQueue;
class MainQueue;

// What an import did: entries stored, and lines that were not entries and were skipped (the
// title line and blank lines are not counted).
struct ImportReport {
    std::size_t imported = 0;
    std::size_t skipped = 0;
    std::vector<std::size_t> firstSkippedLines;  // line numbers (from 1), the first few

    static constexpr std::size_t kKeptSkippedLines = 10;
};

// Why an import failed, with the line it failed at (0 when no line is to blame) and the system's
// error of a failed read.
struct ImportProblem {
    ImportProblem(ImportFailure failure, std::size_t line = 0, std::error_code error = {})
        : failure(failure), line(line), error(error) {}

    ImportFailure failure;
    std::size_t line = 0;
    std::error_code error;
};

using ImportOutcome = std::expected<ImportReport, ImportProblem>;

// Reads an exchange file into the store under an import policy. The store is used only from
// the import's task; the caller keeps other store work away meanwhile (the progress overlay
// covers the screens). The service, the store and the queues must outlive the work posted to them.
// An import is all or nothing: an unreadable file, a line too long, an entry the store refuses,
// a strict import's invalid line or a replace without any entry leaves the journal as it was.
class StoreImportService final : public ImportService {
public:
    using Error = ImportServiceError;

    StoreImportService(std::shared_ptr<ExportImportDataConverter> converter,
                                ImportableStorage& storage, BackgroundQueue& background, MainQueue& main)
        : converter_(std::move(converter)), storage_(storage), background_(background), main_(main) {}

    void importFileData(std::string data, ImportPolicy policy, ImportOptions options, Progress progress,
                        Completion completion) override;

    // The import itself, on the caller's thread; progress is called there too, by entry.
    std::expected<void, ImportFailure> importData(std::string_view data, ImportPolicy policy,
                                                  const Progress& progress);

    // The import of a text in memory, or of lines read as they come (a file that need not fit in
    // memory), on the caller's thread. Progress follows the entries of a text and the bytes of a
    // file of known size.
    ImportOutcome importText(std::string_view data, ImportPolicy policy, const ImportOptions& options,
                             const Progress& progress);
    ImportOutcome importLines(ExchangeLineSource& source, ImportPolicy policy, const ImportOptions& options,
                              const Progress& progress);

private:
    ImportOutcome guarded(ExchangeLineSource& source, ImportPolicy policy, const ImportOptions& options,
                          const Progress& progress, std::optional<std::size_t> entryCount);
    ImportOutcome run(ExchangeLineSource& source, ImportPolicy policy, const ImportOptions& options,
                      const Progress& progress, std::optional<std::size_t> entryCount);
    // The read entries that equal no stored entry, each once, in file order.
    static std::vector<PlainRecordData> notStored(std::vector<PlainRecordData> read,
                                                  const std::vector<Record>& stored);

    std::shared_ptr<ExportImportDataConverter> converter_;
    ImportableStorage& storage_;
    BackgroundQueue& background_;
    MainQueue& main_;
};

// The text form of an entry in diagnostics.
std::string description(const PlainRecordData& record);

}  // namespace purso
