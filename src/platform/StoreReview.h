#pragma once

namespace purso {

// The platform's request for a rating in its application store. The platform alone decides
// whether the request is shown, and never says which way it went.
class StoreReview {
public:
    virtual ~StoreReview() = default;
    // False when no window of the application is active to ask in; then nothing was asked.
    virtual bool requestReview() = 0;
};

// Linux has no store rating request: every request is taken and quietly declined.
class DecliningStoreReview final : public StoreReview {
public:
    bool requestReview() override { return true; }
};

}  // namespace purso
