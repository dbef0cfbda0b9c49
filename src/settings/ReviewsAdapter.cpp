#include "settings/ReviewsAdapter.h"

#include "settings/SettingsKeys.h"
#include "settings/WriteReviewPage.h"
#include "text/LocalizedText.h"

namespace purso {

ReviewsAdapter::ReviewsAdapter(std::shared_ptr<UserDefaults> userDefaults,
                               std::shared_ptr<StoreReview> storeReview,
                               std::shared_ptr<LinkOpener> linkOpener, std::shared_ptr<const Clock> clock,
                               std::string buildVersion, std::string writeReviewPageAddress)
    : userDefaults_(std::move(userDefaults)),
      storeReview_(std::move(storeReview)),
      linkOpener_(std::move(linkOpener)),
      clock_(std::move(clock)),
      buildVersion_(buildVersion.empty() ? "1" : std::move(buildVersion)),
      writeReviewPageAddress_(std::move(writeReviewPageAddress)) {}

std::string ReviewsAdapter::defaultBuildVersion() {
    return applicationVersion();
}

std::string ReviewsAdapter::defaultWriteReviewPageAddress() {
    return PURSO_WRITE_REVIEW_PAGE;
}

void ReviewsAdapter::requestReviewIfAppropriate() {
    using namespace settingsKeys;
    if (userDefaults_->text(lastVersionPromptedForReviewKey) == buildVersion_) return;
    const TimeStamp now = clock_->now();
    if (const auto last = userDefaults_->date(lastPromptedDateKey);
        last && now - *last < kMinimumSecondsBetweenRequests)
        return;
    if (!storeReview_->requestReview()) return;
    (void)userDefaults_->set(lastVersionPromptedForReviewKey, buildVersion_);
    (void)userDefaults_->set(lastPromptedDateKey, UserDefaultsDate{now});
}

void ReviewsAdapter::openWriteReviewPage() {
    if (writeReviewPageAddress_.empty()) return;
    (void)linkOpener_->open(writeReviewPageAddress_);
}

}  // namespace purso
