#include <gtest/gtest.h>

#include "settings/ReviewsAdapter.h"
#include "support/FakeClock.h"
#include "support/FakeLinkOpener.h"
#include "support/FakeStoreReview.h"
#include "support/InMemoryUserDefaults.h"

namespace purso {
namespace {

constexpr double kDay = 86400;

struct Rater {
    explicit Rater(std::string version = "7", std::string page = "https://example.org/purso/review")
        : adapter(defaults, storeReview, links, clock, std::move(version), std::move(page)) {}

    std::shared_ptr<testing::InMemoryUserDefaults> defaults =
        std::make_shared<testing::InMemoryUserDefaults>();
    std::shared_ptr<testing::FakeStoreReview> storeReview = std::make_shared<testing::FakeStoreReview>();
    std::shared_ptr<testing::FakeLinkOpener> links = std::make_shared<testing::FakeLinkOpener>();
    std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>(760000000);
    ReviewsAdapter adapter;
};

TEST(ReviewsAdapter, AsksOncePerBuildAndNeverTwiceWithinTwoDays) {
    Rater first("7");
    first.adapter.requestReviewIfAppropriate();
    EXPECT_EQ(first.storeReview->requests, 1);
    EXPECT_EQ(first.defaults->text("lastVersionPromptedForReviewKey"), "7");
    EXPECT_EQ(first.defaults->date("lastPromptedDateKey"), 760000000);

    first.clock->advance(30 * kDay);
    first.adapter.requestReviewIfAppropriate();
    EXPECT_EQ(first.storeReview->requests, 1) << "same build";

    // A new build reads the same stored keys.
    ReviewsAdapter updated(first.defaults, first.storeReview, first.links, first.clock, "8", "");
    first.defaults->set("lastPromptedDateKey", UserDefaultsDate{first.clock->now() - 1 * kDay});
    updated.requestReviewIfAppropriate();
    EXPECT_EQ(first.storeReview->requests, 1) << "one day after the last request";
    first.clock->advance(1 * kDay - 1);
    updated.requestReviewIfAppropriate();
    EXPECT_EQ(first.storeReview->requests, 1) << "one second short of two days";
    first.clock->advance(1 * kDay + 1);
    updated.requestReviewIfAppropriate();
    EXPECT_EQ(first.storeReview->requests, 2) << "three days after";
    EXPECT_EQ(first.defaults->text("lastVersionPromptedForReviewKey"), "8");
}

TEST(ReviewsAdapter, WithoutAnActiveWindowNothingIsAskedOrStored) {
    Rater rater;
    rater.storeReview->hasActiveWindow = false;
    rater.adapter.requestReviewIfAppropriate();
    EXPECT_TRUE(rater.defaults->stored().empty());

    rater.storeReview->hasActiveWindow = true;
    rater.adapter.requestReviewIfAppropriate();
    EXPECT_EQ(rater.storeReview->requests, 1);
}

TEST(ReviewsAdapter, OpensTheWriteReviewPageWhenThereIsOne) {
    Rater withPage;
    withPage.adapter.openWriteReviewPage();
    EXPECT_EQ(withPage.links->opened, std::vector<std::string>{"https://example.org/purso/review"});

    Rater withoutPage("7", "");
    withoutPage.adapter.openWriteReviewPage();
    EXPECT_TRUE(withoutPage.links->opened.empty());
}

}  // namespace
}  // namespace purso
