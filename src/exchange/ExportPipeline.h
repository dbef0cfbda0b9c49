#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "exchange/ExportService.h"
#include "storage/StorageServices.h"

namespace purso {

class MainQueue;

// The export that the export screen and the backup screen start: the matching entries from the
// store, written oldest first. The screens put the progress overlay around it and decide what
// happens with the file (mail, backup).
class ExportPipeline {
public:
    enum class Failure {
        queryFailed,             // the store could not answer
        noRecords,               // nothing to export
        conversionToDataFailed,  // the export service could not make the file
    };
    struct Exported {
        std::string data;     // the exchange file
        RecordArray records;  // the exported entries, newest first as the store gave them
    };
    using Progress = std::function<void(double)>;
    using Completion = std::function<void(std::expected<Exported, Failure>)>;

    ExportPipeline(RecordFetchService& records, std::shared_ptr<ExportService> exportService, MainQueue& main)
        : records_(records), exportService_(std::move(exportService)), main_(main) {}

    // Progress and the completion run on the main queue; the completion exactly once. The
    // pipeline object may go before the run ends; the store and the queues may not.
    void run(const RecordFetchPredicate& predicate, Progress progress, Completion completion);

private:
    RecordFetchService& records_;
    std::shared_ptr<ExportService> exportService_;
    MainQueue& main_;
};

}  // namespace purso
