#pragma once

#include "platform/StoreReview.h"

namespace purso::testing {

// Counts rating requests; a test says whether a window is active to ask in.
class FakeStoreReview final : public StoreReview {
public:
    bool requestReview() override {
        if (!hasActiveWindow) return false;
        ++requests;
        return true;
    }

    bool hasActiveWindow = true;
    int requests = 0;
};

}  // namespace purso::testing
