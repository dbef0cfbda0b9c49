#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/BarButtonItem.h"
#include "kit/ModalPresentationStyle.h"
#include "kit/ScreenChange.h"
#include "kit/ScreenKind.h"
#include "kit/TabBarItem.h"

namespace purso {

class NavigationController;
class TabBarController;

// A screen as a model. It owns its state, answers its lifecycle and its users' actions, and tells
// one observer when something it shows changed; the front end then re-reads it. Screens are
// always made with std::make_shared: containers, presentations and late answers hold them so.
//
// Lifecycle: viewDidLoad once before the first appearance; viewWillAppear and viewDidAppear each
// time it comes on screen, viewWillDisappear and viewDidDisappear each time it leaves. The
// containers and the window drive these when screens are pushed, popped, selected, presented
// and dismissed; animations are the front end's, so each transition completes at once.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    using Observer = std::function<void(const ScreenChange&)>;

    ViewController() = default;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;
    virtual ~ViewController();

    virtual ScreenKind kind() const = 0;

    // Navigation item: what the navigation bar and the tab bar show for this screen.
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    bool prefersLargeTitle() const { return prefersLargeTitle_; }
    void setPrefersLargeTitle(bool value);
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool value) { hidesBottomBarWhenPushed_ = value; }
    const TabBarItem& tabBarItem() const { return tabBarItem_; }
    void setTabBarItem(TabBarItem item);
    const std::optional<BarButtonItem>& rightBarButtonItem() const { return rightBarButtonItem_; }
    void setRightBarButtonItem(std::optional<BarButtonItem> item);
    // The user tapped the right bar button.
    void tapRightBarButton();

    // Containment: the navigation stack or tab bar that holds this screen.
    ViewController* parent() const { return parent_; }
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // Presentation. A screen is presented by the root of its containment (over the whole
    // window) unless its style is overCurrentContext, and over whatever that root already
    // presents. `completion` runs once the model has changed.
    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
    ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { modalTransitionStyle_ = style; }
    void present(std::shared_ptr<ViewController> screen, bool animated, std::function<void()> completion = {});
    // Dismisses what this screen presents (with everything over it), or, when it presents
    // nothing, this screen itself from its presenter.
    void dismiss(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }
    // The screen that asked for this presentation (the presenter may be the root it went to);
    // nothing once that screen has gone.
    ViewController* presentationOrigin() const { return origin_.lock().get(); }
    // Held aside by the window's root, off screen, to come back later (see holdsPresentation).
    bool isHeldAside() const { return !holder_.expired(); }
    // Takes what this screen presents off the screen, with everything presented over it, and
    // gives it back whole: nothing is dismissed and nobody is told but by its disappearance.
    std::shared_ptr<ViewController> takePresented();
    // Puts a taken presentation back over whatever this screen now presents; its origin stays.
    void restorePresented(std::shared_ptr<ViewController> screen);

    // Whether a presentation lies over this screen: one made by this screen, by a screen that
    // contains it, or by any screen under it down to the window's root, other than the
    // presentation this screen belongs to. A covered screen takes no input and starts no store
    // work; the screen in front (see frontmostScreen) is never covered.
    bool isCoveredByPresentation() const;

    bool isViewLoaded() const { return loaded_; }
    bool isVisible() const { return visible_; }

    void setObserver(Observer observer) { observer_ = std::move(observer); }

protected:
    // Asked of the window's root before a presentation over the whole window (not one over a
    // screen's own context): true when the root keeps `screen` aside instead of showing it now
    // (while the application is locked, a question of a locked screen waits for the PIN).
    virtual bool holdsPresentation(const ViewController& /*origin*/, const std::shared_ptr<ViewController>& /*screen*/) {
        return false;
    }
    // A screen this root holds aside (see holdsPresentation, markHeld) was dismissed while it
    // waited: it is not to come back.
    virtual void forgetHeld(ViewController& /*screen*/) {}
    // Names this root as the holder of a screen it keeps aside; shown again, it has none.
    void markHeld(ViewController& screen) { screen.holder_ = weak_from_this(); }
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

    // The contained screens that are on screen while this one is (a stack's top, the selected tab).
    virtual std::vector<ViewController*> visibleChildren() const { return {}; }

    void notify(const ScreenChange& change) const;
    void notify(ScreenChange::Kind kind, bool animated = false) const;

    // Takes this presented screen away on its own: whatever it presents stays on screen and
    // moves onto this screen's presenter. Without anything over it, the same as dismiss.
    void dismissOnlyItself(bool animated);

    // For containers.
    static void attach(ViewController& child, ViewController* parent) { child.parent_ = parent; }
    static void appear(ViewController& screen, bool animated) { screen.appear(animated); }
    static void disappear(ViewController& screen, bool animated) { screen.disappear(animated); }

private:
    friend class Window;

    void appear(bool animated);
    void disappear(bool animated);
    void dismissPresented(bool animated);
    // Takes the presentation off this screen, with whatever it presents, and gives it back.
    std::shared_ptr<ViewController> detachPresented(bool animated);
    void attachPresented(std::shared_ptr<ViewController> screen, bool animated);

    std::string title_;
    bool prefersLargeTitle_ = false;
    bool hidesBottomBarWhenPushed_ = false;
    TabBarItem tabBarItem_;
    std::optional<BarButtonItem> rightBarButtonItem_;

    ViewController* parent_ = nullptr;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::fullScreen;
    ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::coverVertical;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    std::weak_ptr<ViewController> origin_;
    std::weak_ptr<ViewController> holder_;
    // A full-screen presentation hides this screen; it comes back on dismissal if it was shown.
    bool covered_ = false;
    bool restoreOnDismiss_ = false;

    bool loaded_ = false;
    bool visible_ = false;
    Observer observer_;
};

}  // namespace purso
