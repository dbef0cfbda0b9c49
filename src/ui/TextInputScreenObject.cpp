#include "ui/TextInputScreenObject.h"

#include "common/NameViewController.h"
#include "common/NoteViewController.h"

namespace purso::ui {

TextInputScreenObject::TextInputScreenObject(std::shared_ptr<ViewController> screen, ScreenRegistry& registry)
    : ScreenObject(screen, registry), multiline_(screen->kind() == ScreenKind::noteInput) {}

void TextInputScreenObject::setText(const QString& text) {
    post([text = text.toStdString()](ViewController& screen) {
        if (auto* note = dynamic_cast<NoteViewController*>(&screen)) note->setText(text);
        if (auto* name = dynamic_cast<NameViewController*>(&screen)) name->setText(text);
    });
}

void TextInputScreenObject::refresh() {
    ScreenObject::refresh();
    QString text;
    qreal size = 0;
    if (auto* note = dynamic_cast<NoteViewController*>(controller())) {
        text = QString::fromStdString(note->text());
        size = note->fontSize().value_or(0);
    } else if (auto* name = dynamic_cast<NameViewController*>(controller())) {
        text = QString::fromStdString(name->text());
    } else {
        return;
    }
    if (text == text_ && size == fontSize_) return;
    text_ = text;
    fontSize_ = size;
    emit textChanged();
}

}  // namespace purso::ui
