#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "storage/JournalHistory.h"

namespace purso {

class AlertController;
class ViewController;

// What the screens that take steps of the journal's history back (the undo bar, the window's
// undo and redo commands, the history screen) ask of the application. The main controller
// answers through its journal gate: while the application is locked nothing is read or changed
// (journalLocked, as the store's failure).
class JournalHistoryDelegate {
public:
    virtual ~JournalHistoryDelegate() = default;
    // The kept steps, newest first.
    virtual std::expected<std::vector<JournalStep>, StorageError> journalSteps() = 0;
    virtual HistoryOutcome undoSteps(std::optional<std::int64_t> step, bool withLater) = 0;
    virtual HistoryOutcome redoSteps(std::optional<std::int64_t> step) = 0;
};

// Taking a step back, or reapplying one taken back.
enum class HistoryMove { undo, redo };

// A step as the user reads it ("Deleted 12.50, Groceries"), its amount in the user's format.
std::string stepText(const JournalStep& step, const ActualFormatAmountStringFormatter& formatter);
// After the move: "Undone: …", "Redone: …".
std::string movedStepText(const JournalStep& step, HistoryMove move, const ActualFormatAmountStringFormatter& formatter);

// Why the move was not made, for the user; `undoWithLater` (taken only for an undo that later
// steps stand in the way of) makes the alert offer "Undo these too" beside Cancel.
std::shared_ptr<AlertController> makeHistoryRefusalAlert(HistoryMove move, const HistoryRefusal& refusal,
                                                         const ActualFormatAmountStringFormatter& formatter,
                                                         std::function<void()> undoWithLater);

// The steps a move took back or reapplied, in the order it did them.
using HistoryMoved = std::function<void(HistoryMove move, const std::vector<JournalStep>& steps)>;

// Undoes or redoes `step` (the latest step not taken back, or the one taken back last, when none
// is named) through the delegate. Done: `moved`. Refused: an alert over `presenter` says why; an
// undo refused for later steps offers to take them back too (then, when chosen, `moved` with
// every step taken back) or Cancel. An answer after the presenter has gone is ignored.
void moveThroughHistory(ViewController& presenter, JournalHistoryDelegate& delegate, HistoryMove move,
                        std::optional<std::int64_t> step,
                        std::shared_ptr<const ActualFormatAmountStringFormatter> formatter, HistoryMoved moved);

}  // namespace purso
