#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/import/CanImportRecords.h"
#include "kit/Cell.h"
#include "kit/ViewController.h"
#include "model/Palette.h"
#include "onboarding/OnboardingPageContent.h"
#include "onboarding/OnboardingScreen.h"

namespace purso {

class MainQueue;

// The introduction pages: swiped forward and back with a page indicator, a skip button and,
// per page, an optional button. The front end reports the page it shows with showPage and the
// taps with tapPageButton and tapSkip. A file handed to the application while these pages are
// the window's root is imported on them.
class OnboardingViewController final : public ViewController, public CanImportRecords {
public:
    struct EdgeInsets {
        double top = 0, left = 0, bottom = 0, right = 0;
        friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
    };

    struct Style {
        struct LayoutStyle {
            enum class Type { pageControlBetweenButtonAndContent, pageControlBelowButton };
            struct Sizes {
                double buttonHeight = 50;
                double pageControlHeight = 50;
                EdgeInsets edgeInsets;
            };
            Type type = Type::pageControlBetweenButtonAndContent;
            Sizes sizes;
        };
        struct PageControlStyle {
            // Absent: the front end's own colours.
            std::optional<DynamicColor> currentPageIndicatorTintColor;
            std::optional<DynamicColor> pageIndicatorTintColor;
        };
        struct SkipButtonStyle {
            bool visible = false;
            std::string title;
            double top = 0;    // from the top edge
            double right = 0;  // from the right edge
            std::optional<DynamicColor> textColor;
            Font font;
        };
        struct PageStyle {
            enum class BackgroundStyle { flat, custom };
            BackgroundStyle backgroundStyle = BackgroundStyle::custom;
            DynamicColor flatColor;  // for flat; custom is the front end's own background
        };

        LayoutStyle layoutStyle;
        PageControlStyle pageControlStyle;
        SkipButtonStyle skipButtonStyle;
        PageStyle pageStyle;
    };

    OnboardingViewController(std::vector<OnboardingPageContent> pages, Style style, MainQueue& mainQueue);

    ScreenKind kind() const override { return ScreenKind::onboarding; }

    OnboardingScreen::Delegate* delegate = nullptr;  // not owned

    const std::vector<OnboardingPageContent>& pages() const { return pages_; }
    const Style& style() const { return style_; }
    int currentPage() const { return currentPage_; }

    // The page now shown after a swipe; indices out of range are ignored.
    void showPage(int index);
    // The current page's button: next shows the following page, getStarted finishes.
    void tapPageButton();
    void tapSkip();

    void importRecords(std::string data, std::string fileName = {}) override;

private:
    std::vector<OnboardingPageContent> pages_;
    Style style_;
    MainQueue& mainQueue_;
    int currentPage_ = 0;
};

}  // namespace purso
