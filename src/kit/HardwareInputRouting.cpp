#include "kit/HardwareInputRouting.h"

#include "kit/CanHandleKeyPresses.h"
#include "kit/CanHandleShake.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"

namespace purso {

ViewController* frontmostScreen(ViewController& root) {
    ViewController* screen = &root;
    for (;;) {
        if (auto* presented = screen->presentedViewController()) {
            screen = presented;
        } else if (auto* tabs = dynamic_cast<TabBarController*>(screen);
                   tabs && tabs->selectedViewController()) {
            screen = tabs->selectedViewController();
        } else if (auto* stack = dynamic_cast<NavigationController*>(screen);
                   stack && stack->topViewController()) {
            screen = stack->topViewController();
        } else {
            return screen;
        }
    }
}

bool deliverShake(ViewController& root) {
    auto* screen = frontmostScreen(root);
    auto* responder = dynamic_cast<CanHandleShake*>(screen);
    if (!responder || !screen->isVisible() || screen->isCoveredByPresentation()) return false;
    auto keepAlive = screen->shared_from_this();
    responder->motionEnded();
    return true;
}

bool deliverKeyPress(ViewController& root, const KeyEvent& event) {
    auto* screen = frontmostScreen(root);
    auto* responder = dynamic_cast<CanHandleKeyPresses*>(screen);
    if (!responder || !screen->isVisible() || screen->isCoveredByPresentation()) return false;
    auto keepAlive = screen->shared_from_this();
    return responder->pressKey(event);
}

}  // namespace purso
