#include "onboarding/OnboardingFlowCoordinator.h"

#include <fmt/core.h>

#include "kit/Window.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {
constexpr int kPageCount = 6;
}

OnboardingFlowCoordinator::OnboardingFlowCoordinator(OnboardingFlow::Input input, OnboardingFlow::Delegate& flowDelegate,
                                                     MainQueue& mainQueue)
    : input_(std::move(input)), flowDelegate_(flowDelegate), mainQueue_(mainQueue) {}

std::vector<OnboardingPageContent> OnboardingFlowCoordinator::pageContents() {
    std::vector<OnboardingPageContent> pages;
    for (int n = 1; n <= kPageCount; ++n) {
        auto button = n == kPageCount
                          ? OnboardingPageContent::ButtonType::getStarted(localizedText("Onboarding", "startUsingPurso"))
                          : OnboardingPageContent::ButtonType::hidden();
        pages.push_back({fmt::format("onboarding-{}", n), localizedText("Onboarding", fmt::format("page{}Title", n)),
                         localizedText("Onboarding", fmt::format("page{}Text", n)), std::move(button)});
    }
    return pages;
}

OnboardingViewController::Style OnboardingFlowCoordinator::style() {
    OnboardingViewController::Style style;
    style.layoutStyle.type = OnboardingViewController::Style::LayoutStyle::Type::pageControlBetweenButtonAndContent;
    style.layoutStyle.sizes = {50, 50, {90, 30, 40, 30}};
    style.skipButtonStyle.visible = true;
    style.skipButtonStyle.title = localizedText("Onboarding", "skip");
    style.skipButtonStyle.top = 8;
    style.skipButtonStyle.right = 30;
    style.skipButtonStyle.font = {14, false};
    style.pageStyle.backgroundStyle = OnboardingViewController::Style::PageStyle::BackgroundStyle::custom;
    return style;
}

void OnboardingFlowCoordinator::start() {
    screen_ = std::make_shared<OnboardingViewController>(pageContents(), style(), mainQueue_);
    screen_->delegate = this;
    if (auto* window = std::get_if<Window*>(&input_.presentationType)) {
        if (*window) (*window)->setRootViewController(screen_);
    } else if (const auto& stack = std::get<std::shared_ptr<NavigationController>>(input_.presentationType)) {
        screen_->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
        stack->present(screen_, true);
    }
}

void OnboardingFlowCoordinator::finished() {
    if (reported_) return;
    reported_ = true;
    auto keepAlive = shared_from_this();
    // The pages may outlive this flow for a moment (a tap still on its way); they must not
    // reach it then.
    if (screen_) screen_->delegate = nullptr;
    flowDelegate_.onboardingFinished(*this);
}

}  // namespace purso
