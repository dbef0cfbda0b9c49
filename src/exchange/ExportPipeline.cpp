#include "exchange/ExportPipeline.h"

#include "platform/MainQueue.h"

namespace purso {

void ExportPipeline::run(const RecordFetchPredicate& predicate, Progress progress, Completion completion) {
    // A cached answer comes at once, a fresh one from the background: either way the decision
    // is taken on the main queue.
    records_.fetchRecords(
        predicate, [exportService = exportService_, main = &main_, progress = std::move(progress),
                    completion = std::move(completion)](StorageResult<RecordArray> fetched) {
            main->async([exportService, progress, completion, fetched = std::move(fetched)] {
                if (!fetched) return completion(std::unexpected(Failure::queryFailed));
                RecordArray records = *fetched;
                if (!records || records->empty()) return completion(std::unexpected(Failure::noRecords));
                exportService->exportRecords(
                    records, ExportOrder::reversed, progress,
                    [records, completion](std::expected<std::string, ExportServiceError> data) {
                        if (!data) return completion(std::unexpected(Failure::conversionToDataFailed));
                        completion(Exported{std::move(*data), records});
                    });
            });
        });
}

}  // namespace purso
