#pragma once

#include <memory>
#include <string>

#include "model/Clock.h"
#include "platform/LinkOpener.h"
#include "platform/StoreReview.h"
#include "platform/UserDefaults.h"
#include "settings/AppRater.h"

namespace purso {

// The rating prompt's rules over the store review and link ports. Its only state is the two
// keys in the user defaults: the build version and the moment of the last request.
class ReviewsAdapter final : public AppRater {
public:
    static constexpr double kMinimumSecondsBetweenRequests = 2 * 86400;

    // `buildVersion` defaults to the build's own version; `writeReviewPageAddress` to the page set
    // at configure time (PURSO_WRITE_REVIEW_PAGE). Without an address the page is never opened.
    ReviewsAdapter(std::shared_ptr<UserDefaults> userDefaults, std::shared_ptr<StoreReview> storeReview,
                   std::shared_ptr<LinkOpener> linkOpener, std::shared_ptr<const Clock> clock,
                   std::string buildVersion = defaultBuildVersion(),
                   std::string writeReviewPageAddress = defaultWriteReviewPageAddress());

    void requestReviewIfAppropriate() override;
    void openWriteReviewPage() override;

    static std::string defaultBuildVersion();
    static std::string defaultWriteReviewPageAddress();

private:
    std::shared_ptr<UserDefaults> userDefaults_;
    std::shared_ptr<StoreReview> storeReview_;
    std::shared_ptr<LinkOpener> linkOpener_;
    std::shared_ptr<const Clock> clock_;
    std::string buildVersion_;
    std::string writeReviewPageAddress_;
};

}  // namespace purso
