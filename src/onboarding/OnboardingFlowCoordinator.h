#pragma once

#include <memory>
#include <vector>

#include "kit/BaseCoordinator.h"
#include "onboarding/OnboardingFlow.h"
#include "onboarding/OnboardingScreen.h"
#include "onboarding/OnboardingViewController.h"

namespace purso {

class MainQueue;

// Builds the six introduction pages, shows them and tells its flow delegate once that they
// ended.
class OnboardingFlowCoordinator final : public BaseCoordinator, public OnboardingScreen::Delegate {
public:
    OnboardingFlowCoordinator(OnboardingFlow::Input input, OnboardingFlow::Delegate& flowDelegate, MainQueue& mainQueue);

    // The six pages in order: image "onboarding-n", title and text of table "Onboarding" keys
    // "pageNTitle" and "pageNText"; only the last has a button, "startUsingPurso".
    static std::vector<OnboardingPageContent> pageContents();
    static OnboardingViewController::Style style();

    void start() override;
    void finished() override;

    OnboardingViewController* screen() const { return screen_.get(); }

private:
    OnboardingFlow::Input input_;
    OnboardingFlow::Delegate& flowDelegate_;
    MainQueue& mainQueue_;
    std::shared_ptr<OnboardingViewController> screen_;
    bool reported_ = false;
};

}  // namespace purso
