#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/JournalGate.h"
#include "common/HistoryMoves.h"

namespace purso {

class MainController;
class MainQueue;
class Window;

// The window's undo: the bar at the foot of the window after each step this program made, and
// the window's undo and redo commands (Ctrl+Z, Ctrl+Shift+Z).
//
// The store tells of each step it saved (on the thread that made it: the main thread, or an
// import's background thread); the bar then says what happened with an "Undo" button for
// kBarSeconds. Its Undo takes back exactly that step, never another program's; afterwards the bar
// says "Undone: …" with "Redo". The commands take back the latest step, whichever program made
// it, and reapply the one taken back last; the bar then says what they did, with a button only
// for a step this program made.
//
// Nothing moves while the application is locked or a question lies over the window (an alert, a
// dialogue, the overlay): the bar goes at the lock and shows nothing until the PIN, and its
// button and the commands do nothing meanwhile. Every move passes the main controller's journal
// gate. A refusal shows its alert over the window (see moveThroughHistory); after a move the
// selected tab's top screen reloads, so its list, report and counts show the result at once.
class JournalUndo : public std::enable_shared_from_this<JournalUndo> {
public:
    // How long the bar stays after a step or a move.
    static constexpr double kBarSeconds = 10;

    struct Bar {
        enum class Action { undo, redo };
        std::string text;
        // The button's move and its step; no button when absent.
        std::optional<Action> action;
        std::int64_t step = 0;
        friend bool operator==(const Bar&, const Bar&) = default;
    };

    JournalUndo(MainController& controller, Window& window,
                std::shared_ptr<const ActualFormatAmountStringFormatter> formatter, std::shared_ptr<MainQueue> mainQueue);

    // Listens to the store's steps and to the lock. Once.
    void start();

    // What the bar shows; nothing while it is hidden.
    const std::optional<Bar>& bar() const { return bar_; }
    // Told (on the main thread) after the bar changed.
    std::function<void()> barChanged;

    // The bar's button: undo or redo its step. Nothing while a move may not be made.
    void tapBarButton();
    // Hides the bar.
    void dismissBar();
    // The window's commands: the latest step back, the step taken back last again.
    void undoLatest();
    void redoLatest();

    // Whether a move may be made now: open and nothing presented over the window.
    bool mayMove() const;

    // A step this program made and the store saved (on the main thread).
    void stepMade(const JournalStep& step);

private:
    void move(HistoryMove move, std::optional<std::int64_t> step);
    void moved(HistoryMove move, std::optional<std::int64_t> asked, const std::vector<JournalStep>& steps);
    void show(Bar bar);

    MainController& controller_;
    Window& window_;
    std::shared_ptr<const ActualFormatAmountStringFormatter> formatter_;
    std::shared_ptr<MainQueue> mainQueue_;
    std::optional<Bar> bar_;
    // Tells a timer of an earlier bar from the bar's own.
    std::uint64_t shown_ = 0;
    // The steps this program made since it started: the only ones the bar offers.
    std::set<std::int64_t> madeHere_;
    JournalGate::Observation lockObservation_;
    bool started_ = false;
};

}  // namespace purso
