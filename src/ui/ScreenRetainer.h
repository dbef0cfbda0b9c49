#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>

namespace purso::ui {

class ScreenObject;

// Declared in a QML view that shows a screen: while it lives and names the screen, the
// registry keeps the screen's object, even after the screen has left the model.
class ScreenRetainer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* screen READ screen WRITE setScreen NOTIFY screenChanged)

public:
    using QObject::QObject;
    ~ScreenRetainer() override;

    QObject* screen() const;
    void setScreen(QObject* screen);

signals:
    void screenChanged();

private:
    QPointer<ScreenObject> screen_;
};

}  // namespace purso::ui
