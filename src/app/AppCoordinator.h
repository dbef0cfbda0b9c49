#pragma once

#include <memory>

#include "common/PresentationServices.h"
#include "kit/BaseCoordinator.h"
#include "onboarding/OnboardingChecker.h"
#include "onboarding/OnboardingFlow.h"

namespace purso {

class MainController;
class MainFlowCoordinator;
class Window;

// The first flow: the introduction pages while they are due, then (or at once) the main flow.
class AppCoordinator final : public BaseCoordinator, public OnboardingFlow::Delegate {
public:
    AppCoordinator(Window& window, MainController& mainController, OnboardingChecker& onboardingChecker,
                   PresentationServices services);

    Window& window;
    MainController& mainController;
    OnboardingChecker& onboardingChecker;

    void start() override;
    void onboardingFinished(Coordinator& flow) override;

    // Nothing until the main flow has started.
    MainFlowCoordinator* mainFlow() const;

private:
    void startMainFlow();

    PresentationServices services_;
};

}  // namespace purso
