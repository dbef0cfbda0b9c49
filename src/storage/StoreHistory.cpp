// The journal's history: each change kept as a step beside it, undo and redo.

#include "storage/SqliteStoreInternals.h"

namespace purso {

void SqliteStore::describeBulkChange(JournalStep::Kind, std::string) {}

std::expected<std::vector<JournalStep>, StorageError> SqliteStore::history() {
    return std::vector<JournalStep>{};
}

HistoryOutcome SqliteStore::undo(std::optional<std::int64_t>, bool, bool) {
    return std::unexpected(HistoryRefusal{HistoryRefusal::Reason::nothingToUndo, {}, {}});
}

HistoryOutcome SqliteStore::redo(std::optional<std::int64_t>, bool) {
    return std::unexpected(HistoryRefusal{HistoryRefusal::Reason::nothingToRedo, {}, {}});
}

std::optional<JournalStep> SqliteStore::lastStepMadeHere() { return std::nullopt; }

void SqliteStore::observeSteps(StepObserver) {}

}  // namespace purso
