#pragma once

#include <functional>
#include <string>

#include "exchange/ImportPolicy.h"
#include "exchange/ImportService.h"

namespace purso {

// Runs the import of an exchange file for a screen. Both callbacks arrive on the main thread;
// progress carries a fraction in [0, 1), the completion whether the import succeeded.
class ImportDelegate {
public:
    using Progress = std::function<void(double fraction)>;
    using Completion = std::function<void(bool succeeded)>;

    virtual ~ImportDelegate() = default;
    // `data` is the file's bytes as read; `options` name the file for the journal's history.
    virtual void importFileData(std::string data, ImportPolicy policy, ImportOptions options, Progress progress,
                                Completion completion) = 0;
};

}  // namespace purso
