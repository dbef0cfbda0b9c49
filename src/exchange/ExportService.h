#pragma once

#include <expected>
#include <functional>
#include <string>

#include "storage/RecordFetchPredicate.h"

namespace purso {

enum class ExportServiceError {
    conversionToDataFailed,  // the text is not valid UTF-8 (a stored name or note is broken)
};

// In which order the entries go into the file.
enum class ExportOrder {
    asGiven,   // the automatic backup: newest first, as the store delivers them
    reversed,  // exports and backups made by the user: oldest first
};

class ExportService {
public:
    using Progress = std::function<void(double)>;
    // The bytes of the exchange file.
    using Completion = std::function<void(std::expected<std::string, ExportServiceError>)>;

    virtual ~ExportService() = default;
    // Works on the background queue. Progress (fractions in [0, 1), rising) and the completion
    // run on the main queue, in the order they were posted. An empty progress is not called.
    virtual void exportRecords(RecordArray records, ExportOrder order, Progress progress,
                               Completion completion) = 0;
};

class BackgroundQueue;
class MainQueue;

// An export that makes the whole file at once: exportRecords runs makeFile on the background
// queue into one buffer and posts the progress and the completion to the main queue. The service
// and the queues must outlive the work posted to them.
class FileExportService : public ExportService {
public:
    FileExportService(BackgroundQueue& background, MainQueue& main) : background_(background), main_(main) {}

    void exportRecords(RecordArray records, ExportOrder order, Progress progress, Completion completion) final;

    // The file's bytes, made on the caller's thread; progress is called there too.
    virtual std::expected<std::string, ExportServiceError> makeFile(const std::vector<Record>& records,
                                                                     ExportOrder order,
                                                                     const Progress& progress) const = 0;

private:
    BackgroundQueue& background_;
    MainQueue& main_;
};

}  // namespace purso
