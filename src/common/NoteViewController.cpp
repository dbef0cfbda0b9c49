/*
 * Holds a note's text and font size, and passes the trimmed text on when the user is done.
 */
#include "common/NoteViewController.h"

#include "model/TextTrimming.h"

namespace purso {

// The parameter has been moved from by the time text_ is set, hence this->input; that needs input
// declared before text_.
NoteViewController::NoteViewController(NoteScreen::Input input)
    : input(std::move(input)), text_(this->input.note.value_or("")) {
    setRightBarButtonItem(BarButtonItem{BarButtonItem::SystemItem::done, {}, [this] { done(); }});
}

double NoteViewController::pointSize(int noteFontSize) {
    switch (noteFontSize) {
        case 0: return 12;
        case 2: return 20;
        default: return 16;
    }
}

void NoteViewController::setText(std::string text) {
    text_ = std::move(text);
    notify(ScreenChange::Kind::content);
}

void NoteViewController::viewWillAppear(bool /*animated*/) {
    if (!dataSource) return;
    fontSize_ = pointSize(dataSource->noteFontSize());
    notify(ScreenChange::Kind::content);
}

void NoteViewController::done() {
    if (!delegate) return;
    auto keepAlive = shared_from_this();
    // A blank note is passed on as an empty string, not as an absent value.
    delegate->noteEntered(std::string(trimmedWhitespace(text_)));
}

}  // namespace purso
