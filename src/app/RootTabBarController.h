#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "common/import/CanImportRecords.h"
#include "kit/TabBarController.h"

namespace purso {

class MainQueue;

// The main screens' tab bar. A file handed to the application while it is the window's root is
// imported on it; afterwards the selected tab's top screen reloads.
//
// While the application is locked the tab bar holds back the questions of the locked screens:
// at the lock moment (holdQuestions) whatever lies over the window on behalf of a screen that
// `isHeld` names leaves the window, unanswered and whole, and each such screen presented later
// waits beside it; releaseQuestions, after the PIN, puts them back in their order. Nothing that
// waits can be answered, so no answer reaches the journal while it is locked.
class RootTabBarController final : public TabBarController, public CanImportRecords {
public:
    explicit RootTabBarController(MainQueue& mainQueue) : mainQueue_(mainQueue) {}

    void importRecords(std::string data, std::string fileName = {}) override;

    // Whether a presentation asked for by `origin` waits while the application is locked.
    std::function<bool(const ViewController& origin)> isHeld;

    void holdQuestions();
    void releaseQuestions();
    bool isHoldingQuestions() const { return holding_; }
    const std::vector<std::shared_ptr<ViewController>>& heldQuestions() const { return held_; }

protected:
    bool holdsPresentation(const ViewController& origin, const std::shared_ptr<ViewController>& screen) override;
    void forgetHeld(ViewController& screen) override;

private:
    bool held(const ViewController& screen) const;

    MainQueue& mainQueue_;
    bool holding_ = false;
    std::vector<std::shared_ptr<ViewController>> held_;
};

}  // namespace purso
