#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include "ui/ScreenRegistry.h"
#include "ui/WindowAppearance.h"

class QQmlApplicationEngine;
class QQuickWindow;

namespace purso {
class AppDelegate;
}

namespace purso::ui {

class ScreenObject;

// The window of the application: it starts the application delegate, shows the window's root
// screen in QML, and maps the desktop's events on the delegate's (a file named or dropped, the
// window losing and regaining the active state).
class FrontEnd final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* rootScreen READ rootScreen NOTIFY rootScreenChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle CONSTANT)
    Q_PROPERTY(QString shakeShortcut READ shakeShortcut CONSTANT)

public:
    // Once, after the QGuiApplication exists and before any FrontEnd: style, icon theme, names,
    // and the QML types of the front end.
    static void configureApplication();

    explicit FrontEnd(AppDelegate& app, QObject* parent = nullptr);
    ~FrontEnd() override;

    // Starts the first flow and opens the window. False when the window could not be made; the
    // QML errors have then been printed.
    bool launch();

    QQuickWindow* window() const;
    WindowAppearance& appearance() { return appearance_; }
    QObject* rootScreen() const;
    QString deleteTitle() const { return deleteTitle_; }
    // The key sequence that stands for the device shake.
    QString shakeShortcut() const;

    // A file handed to the application.
    void openFile(const QString& path);
    // Files dropped on the window; other URLs are ignored.
    Q_INVOKABLE void openUrls(const QList<QUrl>& urls);
    // The device shake (the window's shortcut); true when a screen took it.
    Q_INVOKABLE bool shake();
    // Makes `owner` delete `item` with itself. Qt 6.4's SwipeDelegate gives the delete button it
    // makes no owner, so every swiped row would leave its button behind when it goes.
    Q_INVOKABLE void keepWith(QObject* item, QObject* owner);

signals:
    void rootScreenChanged();

protected:
    // Key presses go to the screen the user looks at first (the entry screen's keypad), unless a
    // text field has the focus; what it does not use goes on to QML. Nothing reaches a screen
    // covered by a presentation (see the definition).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applicationStateChanged(Qt::ApplicationState state);

    AppDelegate& app_;
    WindowAppearance appearance_;
    ScreenRegistry registry_;
    QString deleteTitle_;
    bool active_ = true;
    // Last, so that the QML goes before the objects it shows.
    std::unique_ptr<QQmlApplicationEngine> engine_;
};

}  // namespace purso::ui
