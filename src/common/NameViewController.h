#pragma once

#include <string>

#include "common/NameScreen.h"
#include "kit/ViewController.h"

namespace purso {

// A category's or subcategory's name: one text field, which takes the keyboard focus each time
// the screen appears, and a done button. The front end writes the field's text with setText.
class NameViewController final : public ViewController {
public:
    explicit NameViewController(NameScreen::Input input);

    ScreenKind kind() const override { return ScreenKind::nameInput; }

    NameScreen::Delegate* delegate = nullptr;  // not owned

    const std::string& text() const { return text_; }
    void setText(std::string text);

    // The done button: the text trimmed at both ends goes to the delegate; a blank one does nothing.
    void done();

private:
    std::string text_;
};

}  // namespace purso
