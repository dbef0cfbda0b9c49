#include "kit/alerts/CircularProgressViewController.h"

#include <algorithm>

#include "platform/MainQueue.h"

namespace purso {

CircularProgressViewController::CircularProgressViewController(MainQueue& mainQueue) : mainQueue_(mainQueue) {
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
}

std::shared_ptr<CircularProgressViewController> CircularProgressViewController::present(ViewController& presenter,
                                                                                        MainQueue& mainQueue) {
    auto overlay = std::make_shared<CircularProgressViewController>(mainQueue);
    presenter.present(overlay, true);
    return overlay;
}

void CircularProgressViewController::setProgress(double fraction) {
    if (state_ == State::success || state_ == State::failure) return;
    if (!(fraction >= 0)) fraction = 0;
    state_ = State::progress;
    progress_ = std::min(fraction, 1.0);
    notify(ScreenChange::Kind::content);
}

void CircularProgressViewController::finish(bool succeeded, std::function<void()> afterDismissal) {
    if (state_ == State::success || state_ == State::failure) return;
    state_ = succeeded ? State::success : State::failure;
    notify(ScreenChange::Kind::content);
    std::weak_ptr<ViewController> weak = weak_from_this();
    mainQueue_.asyncAfter(kMarkDuration, [weak, afterDismissal = std::move(afterDismissal)]() mutable {
        auto overlay = std::static_pointer_cast<CircularProgressViewController>(weak.lock());
        if (!overlay) {
            if (afterDismissal) afterDismissal();
            return;
        }
        if (overlay->isHeldAside()) {
            overlay->endsWhenShown_ = true;
            overlay->endWhenShown_ = std::move(afterDismissal);
            return;
        }
        overlay->end(std::move(afterDismissal));
    });
}

void CircularProgressViewController::end(std::function<void()> afterDismissal) {
    auto keepAlive = shared_from_this();
    if (presentingViewController()) dismiss(true);
    if (afterDismissal) afterDismissal();
}

void CircularProgressViewController::viewDidAppear(bool /*animated*/) {
    if (!endsWhenShown_) return;
    endsWhenShown_ = false;
    // Back from being held: the mark shows for its moment again, then the overlay goes.
    std::weak_ptr<ViewController> weak = weak_from_this();
    mainQueue_.asyncAfter(kMarkDuration, [weak, afterDismissal = std::exchange(endWhenShown_, {})]() mutable {
        auto overlay = std::static_pointer_cast<CircularProgressViewController>(weak.lock());
        if (overlay) return overlay->end(std::move(afterDismissal));
        if (afterDismissal) afterDismissal();
    });
}

}  // namespace purso
