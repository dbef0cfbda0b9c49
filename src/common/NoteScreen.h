#pragma once

#include <optional>
#include <string>

#include "settings/SettingsStorage.h"

// The note input of the entry screen and of the batch changes' filter.
namespace purso::NoteScreen {

struct Input {
    std::optional<std::string> note;  // absent: the field starts empty
};

// noteFontSize
class DataSource : public virtual NoteFontSizeGetter {};

class Delegate {
public:
    virtual ~Delegate() = default;
    // Trimmed at both ends, possibly empty. The screen stays; the flow closes it.
    virtual void noteEntered(const std::optional<std::string>& note) = 0;
};

}  // namespace purso::NoteScreen
