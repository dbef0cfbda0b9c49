#pragma once

// What the introduction pages tell their flow.
namespace purso::OnboardingScreen {

class Delegate {
public:
    virtual ~Delegate() = default;
    // Skip, or the last page's button.
    virtual void finished() = 0;
};

}  // namespace purso::OnboardingScreen
