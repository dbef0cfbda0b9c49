#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace purso {
class JournalUndo;
}

namespace purso::ui {

// The bar at the foot of the window after a change (JournalUndo's bar): what happened, and its
// Undo or Redo button. The bar's time is JournalUndo's own timer on the main queue; QML only
// draws what this says.
//
// QML reaches it as FrontEnd.undoBar.
class UndoBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The front end's")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // The button's title ("Undo", "Redo"); empty when the bar has no button.
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY changed)
    // How long the bar stays, in milliseconds.
    Q_PROPERTY(int interval READ interval CONSTANT)

public:
    explicit UndoBar(QObject* parent = nullptr);

    // The window's undo, once it is there.
    void attach(JournalUndo* undo);

    bool shown() const;
    QString text() const;
    QString actionTitle() const;
    int interval() const;

    // The button, and the bar's close button; each reaches the application on the next turn of
    // the event loop, as every input from QML does.
    Q_INVOKABLE void act();
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    JournalUndo* undo_ = nullptr;
};

}  // namespace purso::ui
