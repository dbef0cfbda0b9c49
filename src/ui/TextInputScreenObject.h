#pragma once

#include <QtQml/qqmlregistration.h>

#include "ui/ScreenObject.h"

namespace purso::ui {

// The note screen (several lines, in the note size) and the name screen (one line). The field
// starts with the screen's text and writes every edit back; done is the bar's right button.
class TextInputScreenObject final : public purso::ui::ScreenObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen objects come from the screen registry")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool multiline READ multiline CONSTANT)
    // Points of the note's font; 0 keeps the field's own size.
    Q_PROPERTY(qreal fontSize READ fontSize NOTIFY textChanged)

public:
    TextInputScreenObject(std::shared_ptr<ViewController> screen, ScreenRegistry& registry);

    QString text() const { return text_; }
    bool multiline() const { return multiline_; }
    qreal fontSize() const { return fontSize_; }

    Q_INVOKABLE void setText(const QString& text);

    void refresh() override;

signals:
    void textChanged();

private:
    QString text_;
    bool multiline_ = false;
    qreal fontSize_ = 0;
};

}  // namespace purso::ui
