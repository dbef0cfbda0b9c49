#pragma once

#include <memory>
#include <variant>

#include "kit/Coordinator.h"
#include "kit/NavigationController.h"

namespace purso {
class Window;
}

// The introduction pages' flow: where they are shown and whom they tell that they ended.
namespace purso::OnboardingFlow {

struct Input {
    // The window: first launch, the pages become its root. A stack: shown again from the others
    // menu, presented full screen over it.
    std::variant<Window*, std::shared_ptr<NavigationController>> presentationType;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void onboardingFinished(Coordinator& flow) = 0;
};

}  // namespace purso::OnboardingFlow
