#pragma once

namespace purso {

// Asks for a store rating now and then, and opens the page where the user writes a review.
// Both are called on the main thread; every failure is silent.
class AppRater {
public:
    virtual ~AppRater() = default;
    // At most once per build of the application and never twice within two days.
    virtual void requestReviewIfAppropriate() = 0;
    virtual void openWriteReviewPage() = 0;
};

}  // namespace purso
