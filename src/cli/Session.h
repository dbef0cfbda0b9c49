#pragma once

#include <memory>

#include "cli/CliContext.h"

namespace purso::cli {

// One run of the tool: its global options and the application, opened only when a command has
// checked its arguments, so a command refused for bad input never touches the data folder.
class Session {
public:
    bool json = false;

    CliContext& context() {
        if (!context_) context_ = std::make_unique<CliContext>();
        return *context_;
    }

private:
    std::unique_ptr<CliContext> context_;
};

}  // namespace purso::cli
