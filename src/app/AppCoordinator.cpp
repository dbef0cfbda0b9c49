#include "app/AppCoordinator.h"

#include "app/MainFlowCoordinator.h"
#include "kit/Window.h"
#include "onboarding/OnboardingFlowCoordinator.h"

namespace purso {

AppCoordinator::AppCoordinator(Window& window, MainController& mainController, OnboardingChecker& onboardingChecker,
                               PresentationServices services)
    : window(window), mainController(mainController), onboardingChecker(onboardingChecker), services_(std::move(services)) {}

void AppCoordinator::start() {
    if (!onboardingChecker.shouldShowOnboarding()) return startMainFlow();
    auto onboarding =
        std::make_shared<OnboardingFlowCoordinator>(OnboardingFlow::Input{&window}, *this, *services_.mainQueue);
    addChild(onboarding);
    onboarding->start();
}

void AppCoordinator::onboardingFinished(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    removeChild(flow);
    onboardingChecker.setOnboardingCompleted();
    startMainFlow();
}

void AppCoordinator::startMainFlow() {
    auto flow = std::make_shared<MainFlowCoordinator>(window, mainController, services_);
    addChild(flow);
    flow->start();
}

MainFlowCoordinator* AppCoordinator::mainFlow() const {
    for (const auto& child : childCoordinators())
        if (auto* flow = dynamic_cast<MainFlowCoordinator*>(child.get())) return flow;
    return nullptr;
}

}  // namespace purso
