#pragma once

#include <string>

namespace purso {

// One introduction page: an image resource, a title, a text and its button.
struct OnboardingPageContent {
    struct ButtonType {
        enum class Kind { next, getStarted, hidden };
        Kind kind = Kind::hidden;
        std::string title;

        static ButtonType next(std::string title) { return {Kind::next, std::move(title)}; }
        static ButtonType getStarted(std::string title) { return {Kind::getStarted, std::move(title)}; }
        static ButtonType hidden() { return {}; }
        friend bool operator==(const ButtonType&, const ButtonType&) = default;
    };

    std::string image;  // "onboarding-1" ... "onboarding-6"
    std::string title;
    std::string text;
    ButtonType buttonType;

    friend bool operator==(const OnboardingPageContent&, const OnboardingPageContent&) = default;
};

}  // namespace purso
