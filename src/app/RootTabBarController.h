#pragma once

#include "app/dialogues/CanImportRecords.h"
#include "kit/TabBarController.h"

namespace purso {

class MainQueue;

// The main screens' tab bar. A file handed to the application while it is the window's root is
// imported on it; afterwards the selected tab's top screen reloads.
class RootTabBarController final : public TabBarController, public CanImportRecords {
public:
    explicit RootTabBarController(MainQueue& mainQueue) : mainQueue_(mainQueue) {}

    void importRecords(std::string data, std::string fileName = {}) override;

private:
    MainQueue& mainQueue_;
};

}  // namespace purso
