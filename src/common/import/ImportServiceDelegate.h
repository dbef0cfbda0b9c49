#pragma once

#include <memory>

#include "common/import/ImportDelegate.h"
#include "exchange/ImportService.h"

namespace purso {

// The import service as the screens' import delegate: the screens only show success or failure.
class ImportServiceDelegate final : public ImportDelegate {
public:
    explicit ImportServiceDelegate(std::unique_ptr<ImportService> service) : service_(std::move(service)) {}

    void importFileData(std::string data, ImportPolicy policy, ImportOptions options, Progress progress,
                        Completion completion) override {
        service_->importFileData(std::move(data), policy, std::move(options), std::move(progress),
                                 [completion = std::move(completion)](std::expected<void, ImportFailure> result) {
                                     if (completion) completion(result.has_value());
                                 });
    }

private:
    std::unique_ptr<ImportService> service_;
};

}  // namespace purso
