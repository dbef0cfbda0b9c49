#include "app/JournalUndo.h"

#include "app/AllDependencies.h"
#include "app/MainController.h"
#include "common/import/ImportDialogue.h"
#include "kit/CanReloadData.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "platform/MainQueue.h"

namespace purso {

JournalUndo::JournalUndo(MainController& controller, Window& window,
                         std::shared_ptr<const ActualFormatAmountStringFormatter> formatter,
                         std::shared_ptr<MainQueue> mainQueue)
    : controller_(controller), window_(window), formatter_(std::move(formatter)), mainQueue_(std::move(mainQueue)) {}

void JournalUndo::start() {
    if (started_) return;
    started_ = true;
    // From any thread: only the main queue is touched there.
    controller_.dependencies.storage().observeSteps(
        [queue = mainQueue_, weak = weak_from_this()](const JournalStep& step) {
            queue->async([weak, step] {
                if (auto self = weak.lock()) self->stepMade(step);
            });
        });
    lockObservation_ = controller_.journalGate().observeLock([this] { dismissBar(); });
}

bool JournalUndo::mayMove() const {
    if (!controller_.journalGate().isOpen()) return false;
    auto* root = window_.rootViewController();
    return root && !root->presentedViewController();
}

void JournalUndo::stepMade(const JournalStep& step) {
    madeHere_.insert(step.id);
    // What the journal holds is not shown while it is locked.
    if (!controller_.journalGate().isOpen()) return;
    show({stepText(step, *formatter_), Bar::Action::undo, step.id});
}

void JournalUndo::show(Bar bar) {
    bar_ = std::move(bar);
    const auto shown = ++shown_;
    mainQueue_->asyncAfter(kBarSeconds, [weak = weak_from_this(), shown] {
        auto self = weak.lock();
        if (self && self->shown_ == shown) self->dismissBar();
    });
    if (barChanged) barChanged();
}

void JournalUndo::dismissBar() {
    ++shown_;
    if (!bar_) return;
    bar_.reset();
    if (barChanged) barChanged();
}

void JournalUndo::tapBarButton() {
    if (!bar_ || !bar_->action || !mayMove()) return;
    // Only a step of this program's own is ever offered.
    if (!madeHere_.contains(bar_->step)) return;
    move(*bar_->action == Bar::Action::undo ? HistoryMove::undo : HistoryMove::redo, bar_->step);
}

void JournalUndo::undoLatest() {
    if (mayMove()) move(HistoryMove::undo, std::nullopt);
}

void JournalUndo::redoLatest() {
    if (mayMove()) move(HistoryMove::redo, std::nullopt);
}

void JournalUndo::move(HistoryMove move, std::optional<std::int64_t> step) {
    auto* root = window_.rootViewController();
    if (!root) return;
    auto keepAlive = shared_from_this();
    moveThroughHistory(*root, controller_, move, step, formatter_,
                       [weak = weak_from_this(), step](HistoryMove done, const std::vector<JournalStep>& steps) {
                           if (auto self = weak.lock()) self->moved(done, step, steps);
                       });
}

void JournalUndo::moved(HistoryMove move, std::optional<std::int64_t> asked, const std::vector<JournalStep>& steps) {
    if (auto* root = window_.rootViewController())
        if (auto* screen = screenToReloadAfterImport(*root)) screen->reloadData();
    if (steps.empty()) return dismissBar();
    // The step asked for (taken back last when later ones went first), else the one the store chose.
    const JournalStep* step = &steps.back();
    for (const auto& each : steps)
        if (asked && each.id == *asked) step = &each;
    Bar bar{movedStepText(*step, move, *formatter_), std::nullopt, step->id};
    // Only one step can be reapplied or taken back again from the bar, and only one of ours.
    if (steps.size() == 1 && madeHere_.contains(step->id))
        bar.action = move == HistoryMove::undo ? Bar::Action::redo : Bar::Action::undo;
    show(std::move(bar));
}

}  // namespace purso
