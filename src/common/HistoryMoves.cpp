/*
 * Runs one undo or redo through the delegate and turns the outcome into either the moved callback
 * or an alert over the presenter. The first attempt never includes later steps. When such steps
 * stand in the way of an undo, the alert carries an action that repeats the request with them
 * included. A refusal of that second request is shown without the offer, so the exchange ends
 * there. The wording helpers serve both the alerts and the callers that describe a step.
 */
#include "common/HistoryMoves.h"

#include "common/StepDescription.h"
#include "kit/ViewController.h"
#include "kit/alerts/AlertController.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {

constexpr const char* kTable = "Undo";

// A step without an amount gives an empty string, which the description functions receive in its
// place.
std::string amountOf(const JournalStep& step, const ActualFormatAmountStringFormatter& formatter) {
    return step.amount ? formatter.amountText(*step.amount) : std::string();
}

std::string refusalMessage(HistoryMove move, const HistoryRefusal& refusal,
                           const ActualFormatAmountStringFormatter& formatter) {
    using Reason = HistoryRefusal::Reason;
    switch (refusal.reason) {
        case Reason::nothingToUndo: return localizedText(kTable, "nothingToUndo");
        case Reason::nothingToRedo: return localizedText(kTable, "nothingToRedo");
        case Reason::unknownStep: return localizedText(kTable, "unknownStep");
        case Reason::alreadyUndone: return localizedText(kTable, "alreadyUndone");
        case Reason::notUndone: return localizedText(kTable, "notUndone");
        case Reason::missingParent: return localizedText(kTable, "missingParent");
        // The later steps are listed one per line in the order the refusal holds them: two steps
        // give "first\nsecond", with no line break at either end.
        case Reason::laterChanges: {
            std::string later;
            for (const auto& step : refusal.later) {
                if (!later.empty()) later += "\n";
                later += stepText(step, formatter);
            }
            return localizedFormat(kTable, move == HistoryMove::undo ? "laterChangesUndo" : "laterChangesRedo",
                                   {later});
        }
        // A locked journal arrives as a store failure, so only the storage error tells the two
        // messages apart.
        case Reason::storeFailed:
            return localizedText(kTable, refusal.storage == StorageError::journalLocked ? "locked" : "storeFailed");
    }
    // The switch has no default, so a compiler can warn about an unhandled reason; a value outside
    // the enumeration ends here.
    return localizedText(kTable, "storeFailed");
}

}  // namespace

std::string stepText(const JournalStep& step, const ActualFormatAmountStringFormatter& formatter) {
    return stepDescription(step, amountOf(step, formatter));
}

std::string movedStepText(const JournalStep& step, HistoryMove move, const ActualFormatAmountStringFormatter& formatter) {
    return move == HistoryMove::undo ? undoneDescription(step, amountOf(step, formatter))
                                     : redoneDescription(step, amountOf(step, formatter));
}

std::shared_ptr<AlertController> makeHistoryRefusalAlert(HistoryMove move, const HistoryRefusal& refusal,
                                                         const ActualFormatAmountStringFormatter& formatter,
                                                         std::function<void()> undoWithLater) {
    auto alert = std::make_shared<AlertController>(
        localizedText(kTable, move == HistoryMove::undo ? "cannotUndo" : "cannotRedo"),
        refusalMessage(move, refusal, formatter));
    // An empty undoWithLater counts as false here, so passing nullptr is enough to get the plain
    // alert with OK.
    const bool offerLater = move == HistoryMove::undo && refusal.reason == HistoryRefusal::Reason::laterChanges &&
                            !refusal.later.empty() && undoWithLater;
    if (!offerLater) {
        alert->addAction({localizedText("Common", "ok"), AlertAction::Style::cancel, nullptr});
        return alert;
    }
    alert->addAction({localizedText("Common", "cancel"), AlertAction::Style::cancel, nullptr});
    alert->addAction({localizedText(kTable, "undoTheseToo"), AlertAction::Style::default_, std::move(undoWithLater)});
    return alert;
}

void moveThroughHistory(ViewController& presenter, JournalHistoryDelegate& delegate, HistoryMove move,
                        std::optional<std::int64_t> step,
                        std::shared_ptr<const ActualFormatAmountStringFormatter> formatter, HistoryMoved moved) {
    // Passing false makes an undo that later steps depend on come back as a refusal instead of
    // taking them along unasked.
    auto outcome = move == HistoryMove::undo ? delegate.undoSteps(step, false) : delegate.redoSteps(step);
    if (outcome) {
        if (moved) moved(move, *outcome);
        return;
    }
    std::function<void()> withLater;
    if (move == HistoryMove::undo) {
        // The alert's action may run after this function has returned, so it holds the presenter
        // weakly and copies the formatter and callback. The delegate is held by reference and must
        // live as long as the presenter can be answered.
        std::weak_ptr<ViewController> weakPresenter = presenter.weak_from_this();
        withLater = [weakPresenter, &delegate, step, formatter, moved] {
            auto presenter = weakPresenter.lock();
            if (!presenter) return;
            // The later steps, and then the step itself, in one go.
            auto again = delegate.undoSteps(step, true);
            if (again) {
                if (moved) moved(HistoryMove::undo, *again);
                return;
            }
            presenter->present(makeHistoryRefusalAlert(HistoryMove::undo, again.error(), *formatter, nullptr), true);
        };
    }
    // For a redo withLater is still empty, so the alert only explains.
    presenter.present(makeHistoryRefusalAlert(move, outcome.error(), *formatter, std::move(withLater)), true);
}

}  // namespace purso
