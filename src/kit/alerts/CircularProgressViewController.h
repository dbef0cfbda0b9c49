#pragma once

#include <functional>
#include <memory>

#include "kit/ViewController.h"

namespace purso {

class MainQueue;

// The modal overlay shown while something slow runs (saving, import, export, backups). It
// starts with a spinning indicator, turns into a circular progress bar at the first progress
// report (see ProgressRing), and ends with a success or failure mark that stays for a moment
// before the overlay dismisses itself. No text is ever shown.
class CircularProgressViewController final : public ViewController {
public:
    enum class State { activity, progress, success, failure };

    // How long the mark stays before the overlay goes.
    static constexpr double kMarkDuration = 0.8;

    explicit CircularProgressViewController(MainQueue& mainQueue);

    // A fresh overlay presented over the whole window on behalf of `presenter`.
    static std::shared_ptr<CircularProgressViewController> present(ViewController& presenter, MainQueue& mainQueue);

    ScreenKind kind() const override { return ScreenKind::progress; }

    State state() const { return state_; }
    // The fraction done, from 0 to 1; meaningful in the progress state.
    double progress() const { return progress_; }

    // Ignored once the overlay has finished.
    void setProgress(double fraction);
    // Shows the mark, waits kMarkDuration on the main queue, dismisses the overlay (animated) and
    // then runs `afterDismissal`. Only the first call counts. An overlay held aside meanwhile
    // (the application locked) ends once it is back on screen: its mark is seen, and what comes
    // after it waits for the PIN too.
    void finish(bool succeeded, std::function<void()> afterDismissal = {});

protected:
    void viewDidAppear(bool animated) override;

private:
    void end(std::function<void()> afterDismissal);

    std::function<void()> endWhenShown_;
    bool endsWhenShown_ = false;
    MainQueue& mainQueue_;
    State state_ = State::activity;
    double progress_ = 0;
};

}  // namespace purso
