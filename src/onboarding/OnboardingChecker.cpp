#include "onboarding/OnboardingChecker.h"

#include "settings/SettingsKeys.h"

namespace purso {

bool UserDefaultsOnboardingChecker::shouldShowOnboarding() const {
    return !userDefaults_->boolean(settingsKeys::kKeyShouldShowOnboarding).value_or(false);
}

void UserDefaultsOnboardingChecker::setOnboardingCompleted() {
    // A failed write only means the pages come again at the next launch.
    (void)userDefaults_->set(settingsKeys::kKeyShouldShowOnboarding, true);
}

}  // namespace purso
