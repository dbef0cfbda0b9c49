#pragma once

#include <optional>
#include <string>

// The one-line name input of the category screens.
namespace purso::NameScreen {

struct Input {
    std::optional<std::string> name;  // shown in the field at first
};

class Delegate {
public:
    virtual ~Delegate() = default;
    // Trimmed and never empty. The screen stays; the flow closes it.
    virtual void didEnterName(const std::string& name) = 0;
};

}  // namespace purso::NameScreen
