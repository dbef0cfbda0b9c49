#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "ui/QuickFileSaveDialog.h"
#include "ui/ScreenRegistry.h"
#include "ui/UndoBar.h"
#include "ui/WindowAppearance.h"
#include "ui/WindowBackground.h"
#include "ui/WindowCommands.h"
#include "ui/WindowGeometry.h"
#include "ui/WindowSetup.h"

class QQmlApplicationEngine;
class QJSEngine;
class QQmlEngine;
class QQuickWindow;

namespace purso {
class AppDelegate;
class ViewController;
}

namespace purso::ui {

class ScreenObject;

// The window of the application: it starts the application delegate, loads the window's QML
// with the root screen, and routes the desktop's key presses to the screens. Its parts have
// their own classes: where the window lies (WindowGeometry), the window's commands
// (WindowCommands), and when the application is in the background (WindowBackground); the
// engine's set-up is in WindowSetup.h.
//
// QML reaches it as the Purso.Window module's singleton `FrontEnd`.
class FrontEnd final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject* rootScreen READ rootScreen NOTIFY rootScreenChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle CONSTANT)
    Q_PROPERTY(QString shakeShortcut READ shakeShortcut CONSTANT)
    // Where "Save as" asks, when the application's save dialog is the window's own; else null.
    Q_PROPERTY(purso::ui::QuickFileSaveDialog* fileSaveDialog READ fileSaveDialog CONSTANT)
    // The bar at the foot of the window after a change, with its Undo or Redo.
    Q_PROPERTY(purso::ui::UndoBar* undoBar READ undoBar CONSTANT)

public:
    explicit FrontEnd(AppDelegate& app, QObject* parent = nullptr);
    // The front end that made `engine` (QML_SINGLETON).
    static FrontEnd* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    ~FrontEnd() override;

    // Starts the first flow and opens the window. False when the window could not be made; the
    // QML errors have then been printed.
    bool launch();

    QQuickWindow* window() const;
    WindowAppearance& appearance() { return appearance_; }
    WindowCommands& commands() { return commands_; }
    WindowBackground& background() { return background_; }
    QObject* rootScreen() const;
    QString deleteTitle() const { return deleteTitle_; }
    QuickFileSaveDialog* fileSaveDialog() const;
    UndoBar* undoBar() { return &undoBar_; }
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
    // The window closed (its close button, Ctrl+Q); its geometry has been stored.
    void windowClosed();

protected:
    // Key presses go to the screen the user looks at first (the entry screen's keypad), unless a
    // text field has the focus; what it does not use goes on to QML. Nothing reaches a screen
    // covered by a presentation (see the definition).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The save dialog refused a file (one of the application's own, one not on this computer):
    // an alert says why.
    void showSaveRefused(const QString& path, const QString& reason);
    // The file chosen in the save dialog exists and no dialog asked: an alert asks whether to
    // replace it, and answers the dialog.
    void askReplace(const QString& path);
    // The screen in front of the window, where its alerts are presented; null before launch.
    ViewController* frontmostWindowScreen();

    AppDelegate& app_;
    WindowAppearance appearance_;
    ScreenRegistry registry_;
    QString deleteTitle_;
    WindowGeometry geometry_;
    WindowCommands commands_;
    WindowBackground background_;
    UndoBar undoBar_;
    // Last, so that the QML goes before the objects it shows.
    std::unique_ptr<QQmlApplicationEngine> engine_;
};

}  // namespace purso::ui
