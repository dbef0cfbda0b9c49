#pragma once

#include <memory>

#include "platform/UserDefaults.h"

namespace purso {

// Whether the introduction pages are still due. They are until the user has finished them once.
class OnboardingChecker {
public:
    virtual ~OnboardingChecker() = default;
    virtual bool shouldShowOnboarding() const = 0;
    virtual void setOnboardingCompleted() = 0;
};

// Over "kKeyShouldShowOnboarding", whose meaning is the inverse of its name: true once the
// pages were finished. The container registers false as its default.
class UserDefaultsOnboardingChecker final : public OnboardingChecker {
public:
    explicit UserDefaultsOnboardingChecker(std::shared_ptr<UserDefaults> userDefaults)
        : userDefaults_(std::move(userDefaults)) {}

    bool shouldShowOnboarding() const override;
    void setOnboardingCompleted() override;

private:
    std::shared_ptr<UserDefaults> userDefaults_;
};

}  // namespace purso
