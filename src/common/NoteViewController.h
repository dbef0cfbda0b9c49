#pragma once

#include <optional>
#include <string>

#include "common/NoteScreen.h"
#include "kit/ViewController.h"

namespace purso {

// A free text in a multi-line field, which takes the keyboard focus each time the screen
// appears, and a done button. The front end writes the field's text with setText and draws it
// in the regular system font of fontSize() points.
class NoteViewController final : public ViewController {
public:
    explicit NoteViewController(NoteScreen::Input input);

    ScreenKind kind() const override { return ScreenKind::noteInput; }

    NoteScreen::DataSource* dataSource = nullptr;  // not owned
    NoteScreen::Delegate* delegate = nullptr;      // not owned
    const NoteScreen::Input input;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // From the note size setting, read as the screen appears; absent without a data source,
    // when the front end keeps its default size.
    std::optional<double> fontSize() const { return fontSize_; }

    // The done button: the text without white space and line breaks at its ends goes to the
    // delegate (inner line breaks stay).
    void done();

    // Points for the setting's 0 (small), 1 (medium) and 2 (big).
    static double pointSize(int noteFontSize);

protected:
    void viewWillAppear(bool animated) override;

private:
    std::string text_;
    std::optional<double> fontSize_;
};

}  // namespace purso
