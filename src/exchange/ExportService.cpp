#include "exchange/ExportService.h"

#include <memory>
#include <vector>

#include "platform/BackgroundQueue.h"
#include "platform/MainQueue.h"

namespace purso {

void FileExportService::exportRecords(RecordArray records, ExportOrder order, Progress progress,
                                      Completion completion) {
    background_.async([this, records = std::move(records), order, progress = std::move(progress),
                       completion = std::move(completion)] {
        Progress post;
        if (progress) {
            post = [this, &progress](double fraction) { main_.async([progress, fraction] { progress(fraction); }); };
        }
        static const std::vector<Record> none;
        auto result = std::make_shared<std::expected<std::string, ExportServiceError>>(
            makeFile(records ? *records : none, order, post));
        main_.async([completion, result] { completion(std::move(*result)); });
    });
}

}  // namespace purso
