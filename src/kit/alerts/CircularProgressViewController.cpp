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
    mainQueue_.asyncAfter(kMarkDuration, [weak, afterDismissal = std::move(afterDismissal)] {
        if (auto overlay = weak.lock(); overlay && overlay->presentingViewController()) overlay->dismiss(true);
        if (afterDismissal) afterDismissal();
    });
}

}  // namespace purso
