#pragma once

#include <string>
#include <string_view>

#include "storage/JournalHistory.h"

namespace purso {

// What a step of the journal's history did, in a line the user reads ("Deleted 12.50, Groceries",
// "Moved 315 613 entries to Transport"); `amountText` is the step's amount as the user's format
// writes it (unused where the step has none).
std::string stepDescription(const JournalStep& step, std::string_view amountText);

// The line after an undo or a redo of the step: "Undone: …", "Redone: …".
std::string undoneDescription(const JournalStep& step, std::string_view amountText);
std::string redoneDescription(const JournalStep& step, std::string_view amountText);

// The step's kind as a stable word for files and the command line's JSON ("addEntry", ...).
std::string_view stepKindName(JournalStep::Kind kind);

}  // namespace purso
