#pragma once

#include <string>
#include <vector>

#include "platform/LinkOpener.h"

namespace purso::testing {

// Remembers the addresses it was asked to open; opens anything unless told otherwise.
class FakeLinkOpener final : public LinkOpener {
public:
    bool canOpen(std::string_view) const override { return openable; }

    std::expected<void, Error> open(std::string_view address) override {
        if (!openable) return std::unexpected(Error::notOpenable);
        opened.emplace_back(address);
        return {};
    }

    bool openable = true;
    std::vector<std::string> opened;
};

}  // namespace purso::testing
