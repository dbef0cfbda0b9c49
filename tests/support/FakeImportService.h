#pragma once

#include <string>
#include <vector>

#include "common/import/ImportDelegate.h"

namespace purso::testing {

// Keeps every import it is asked for; the test reports progress and the end through the
// kept callbacks, as the real service would from the main queue.
class FakeImportService final : public ImportDelegate {
public:
    struct Request {
        std::string data;
        ImportPolicy policy;
        Progress progress;
        Completion completion;
        ImportOptions options;
    };

    void importFileData(std::string data, ImportPolicy policy, ImportOptions options, Progress progress,
                        Completion completion) override {
        requests.push_back({std::move(data), policy, std::move(progress), std::move(completion), std::move(options)});
    }

    std::vector<Request> requests;
};

}  // namespace purso::testing
