#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Interval.h"
#include "storage/StorageError.h"

namespace purso {

// One change of the journal as its history keeps it. Every change the store makes is one step,
// written in the same transaction as the change: it can be taken back (undone) and reapplied
// (redone), each as one transaction of its own.
struct JournalStep {
    enum class Kind {
        addEntry,
        editEntry,
        deleteEntry,
        deleteDay,
        deleteMonth,
        createCategory,
        renameCategory,
        deleteCategory,
        mergeCategories,
        createSubcategory,
        renameSubcategory,
        deleteSubcategory,
        batchChange,
        importAdd,
        importJoin,
        importReplace,
        restore,
    };

    std::int64_t id = 0;
    Kind kind = Kind::addEntry;
    // When it was made (seconds since 2001-01-01 GMT).
    TimeStamp madeAt = 0;
    // The entries it added, changed or removed.
    std::int64_t count = 0;
    // The entry's amount, for a step of one entry.
    std::optional<double> amount;
    // What it was about: the entry's category ("Food" or "Food: Bakery"), the category or
    // subcategory named or deleted (its old name for a rename), the category entries were moved
    // or merged into, the file imported or restored; empty when there is none.
    std::string subject;
    // The second name where there is one: a rename's new name, a merge's category merged away.
    std::string detail;
    // The program that made it ("purso", "purso-cli").
    std::string origin;
    // Taken back, and not reapplied since.
    bool undone = false;
};

// Why an undo or a redo was not done.
struct HistoryRefusal {
    enum class Reason {
        nothingToUndo,   // no step is left to take back
        nothingToRedo,   // no step taken back is left to reapply
        unknownStep,     // the history holds no such step (never made, or pruned)
        alreadyUndone,   // the step was taken back already (by this or another program)
        notUndone,       // a redo of a step that is not taken back
        laterChanges,    // later steps changed what the step changed: `later` names them, newest first
        missingParent,   // it would file entries under a category or subcategory that is gone
        storeFailed,     // the store could not read or write (busy, locked, disk full): `storage`
    };
    Reason reason = Reason::storeFailed;
    std::vector<JournalStep> later;
    StorageError storage = StorageError::contextNotSaved;
};

// The steps an undo took back or a redo reapplied (or, for a dry run, would), in the order it
// did them.
using HistoryOutcome = std::expected<std::vector<JournalStep>, HistoryRefusal>;

// How much history the store keeps: the latest `steps` steps, none older than `days` days.
// Pruned when the store opens.
struct HistoryLimits {
    int steps = 200;
    int days = 30;
};

// The journal's history, as the rest of the system reaches it.
class JournalHistoryService {
public:
    virtual ~JournalHistoryService() = default;

    // The kept steps, newest first.
    virtual std::expected<std::vector<JournalStep>, StorageError> history() = 0;

    // Takes back `step` (the latest step not taken back when none is named). A step whose changes
    // later steps have changed again is refused (laterChanges) unless `withLater`: then those later
    // steps, and any made after them, are taken back first, newest first, all in one transaction.
    // A dry run answers what would be taken back and changes nothing.
    virtual HistoryOutcome undo(std::optional<std::int64_t> step = std::nullopt, bool withLater = false,
                                bool dryRun = false) = 0;

    // Reapplies `step` (the step taken back most recently when none is named). Refused
    // (laterChanges) when a step made since changed what it would change.
    virtual HistoryOutcome redo(std::optional<std::int64_t> step = std::nullopt, bool dryRun = false) = 0;

    // The latest step this store (this program) made, when any: what the window offers to undo.
    virtual std::optional<JournalStep> lastStepMadeHere() = 0;

    // Called after each step this store makes is saved (not for undo and redo, whose outcome
    // their caller has), on the thread that made it: the main thread, or an import's background
    // thread.
    using StepObserver = std::function<void(const JournalStep&)>;
    virtual void observeSteps(StepObserver observer) = 0;
};

}  // namespace purso
