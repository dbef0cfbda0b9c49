#pragma once

namespace purso {

// A screen that can read what it shows anew from the services (after an import).
class CanReloadData {
public:
    virtual ~CanReloadData() = default;
    virtual void reloadData() = 0;
};

}  // namespace purso
