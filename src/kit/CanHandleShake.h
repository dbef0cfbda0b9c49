#pragma once

namespace purso {

// A screen that answers the device shake. On a desktop the shake is a keyboard shortcut and a
// menu action, which the front end turns into deliverShake.
class CanHandleShake {
public:
    virtual ~CanHandleShake() = default;
    virtual void motionEnded() = 0;
};

}  // namespace purso
