#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QDBusConnection>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "ui/QuickFileSaveDialog.h"
#include "ui/ScreenRegistry.h"
#include "ui/WindowAppearance.h"

class QQmlApplicationEngine;
class QJSEngine;
class QQmlEngine;
class QQuickWindow;

namespace purso {
class AppDelegate;
class TabBarController;
class ViewController;
}

namespace purso::ui {

class ScreenObject;
class SessionLockWatcher;

// The window of the application: it starts the application delegate, shows the window's root
// screen in QML, and maps the desktop's events on the delegate's (a file named or dropped; the
// background: the window minimised or hidden, the session's screen locked, or the machine asleep,
// for as long as any of these lasts). Losing the focus to another window is not the background:
// switching windows never locks the journal.
//
// QML reaches it as the Purso.Window module's singleton `FrontEnd`.
class FrontEnd final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject* rootScreen READ rootScreen NOTIFY rootScreenChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle CONSTANT)
    Q_PROPERTY(QString shakeShortcut READ shakeShortcut CONSTANT)
    // Whether the window's own shortcuts (tabs, new entry, find, quit, help) may act: false
    // while a presentation (an alert, the progress overlay, a dialogue) is in front.
    Q_PROPERTY(bool commandsEnabled READ commandsEnabled NOTIFY commandsChanged)
    // Whether Ctrl+Q may close the window: as the other commands, and also over a PIN screen
    // (setting a PIN, or giving the PIN to switch it off), which stores nothing when left so.
    Q_PROPERTY(bool quitEnabled READ quitEnabled NOTIFY commandsChanged)
    // The screen in front has a search field of its own, which its Find shortcut reaches.
    Q_PROPERTY(bool searchInFront READ searchInFront NOTIFY commandsChanged)
    // Where "Save as" asks, when the application's save dialog is the window's own; else null.
    Q_PROPERTY(purso::ui::QuickFileSaveDialog* fileSaveDialog READ fileSaveDialog CONSTANT)

public:
    // Once, after the QGuiApplication exists and before any FrontEnd: style, icon theme, names,
    // and the QML types of the front end.
    static void configureApplication();
    // What every engine of the window's QML needs: the module's place and the tinted icons.
    static void prepareEngine(QQmlEngine& engine);
    // The URL of one of the Purso.Window module's QML files.
    static QUrl moduleFile(const QString& name);

    explicit FrontEnd(AppDelegate& app, QObject* parent = nullptr);
    // The front end that made `engine` (QML_SINGLETON).
    static FrontEnd* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    ~FrontEnd() override;

    // Starts the first flow and opens the window. False when the window could not be made; the
    // QML errors have then been printed.
    bool launch();

    QQuickWindow* window() const;
    WindowAppearance& appearance() { return appearance_; }
    QObject* rootScreen() const;
    QString deleteTitle() const { return deleteTitle_; }
    QuickFileSaveDialog* fileSaveDialog() const;
    // The key sequence that stands for the device shake.
    QString shakeShortcut() const;

    // A file handed to the application.
    void openFile(const QString& path);
    // Follows the session's screen lock and the machine's sleep as logind (on `systemBus`) and the
    // screensaver (on `sessionBus`) tell them; a bus that is not connected has none of them.
    void watchSession(QDBusConnection systemBus, QDBusConnection sessionBus);
    // The session's screen was locked or unlocked (the session lock watcher's news).
    void setSessionLocked(bool locked);
    // The machine is about to sleep (true) or woke (false).
    void setAsleep(bool asleep);
    // Whether the application is in the background now.
    bool inBackground() const { return background_; }
    // Files dropped on the window; other URLs are ignored.
    Q_INVOKABLE void openUrls(const QList<QUrl>& urls);
    // The device shake (the window's shortcut); true when a screen took it.
    Q_INVOKABLE bool shake();
    // The window's commands. Each does nothing while a presentation is in front.
    // The tab at `index` (from 0), as a click on it.
    Q_INVOKABLE void selectTab(int index);
    // The next (1) or previous (-1) tab, round.
    Q_INVOKABLE void stepTab(int step);
    // The new-entry tab, as a click on it.
    Q_INVOKABLE void newEntry();
    // The journal's tab at its first screen; journalSearchRequested then asks QML to put the
    // keyboard in its search field.
    Q_INVOKABLE void findInJournal();
    // Closes the window, as its close button does; the application ends with it.
    Q_INVOKABLE void quit();
    // The sheet of every shortcut (F1, the bars' menus): shortcutsRequested asks QML for it.
    Q_INVOKABLE void showShortcuts();

    // Makes `owner` delete `item` with itself. Qt 6.4's SwipeDelegate gives the delete button it
    // makes no owner, so every swiped row would leave its button behind when it goes.
    Q_INVOKABLE void keepWith(QObject* item, QObject* owner);

    bool commandsEnabled() const { return commandsEnabled_; }
    bool quitEnabled() const { return quitEnabled_; }
    bool searchInFront() const { return searchInFront_; }

    // The window's geometry for a first launch: a desktop size, centred on its screen.
    static QRect defaultGeometry(const QRect& available);
    // A stored geometry ("x,y,width,height") moved and shrunk as far as needed for the window
    // with its frame (as far as the platform knows it before the window shows) to lie on the
    // screen that shows most of it; nothing when it is unreadable, absurd or off every screen.
    static std::optional<QRect> usableGeometry(const std::string& stored, const QList<QRect>& screens,
                                               const QSize& minimum, const QMargins& frame = {});

signals:
    void rootScreenChanged();
    void commandsChanged();
    void journalSearchRequested();
    void shortcutsRequested();
    // The window closed (its close button, Ctrl+Q); its geometry has been stored.
    void windowClosed();

protected:
    // Key presses go to the screen the user looks at first (the entry screen's keypad), unless a
    // text field has the focus; what it does not use goes on to QML. Nothing reaches a screen
    // covered by a presentation (see the definition).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tells the delegate when the application goes to the background and comes back.
    void updateBackground();
    void updateCommands();
    // The tab bar of the window's root, when nothing is presented in front of it.
    TabBarController* commandableTabs() const;
    // The save dialog refused a file (one of the application's own, one not on this computer):
    // an alert says why.
    void showSaveRefused(const QString& path, const QString& reason);
    // The file chosen in the save dialog exists and no dialog asked: an alert asks whether to
    // replace it, and answers the dialog.
    void askReplace(const QString& path);
    // The screen in front of the window, where its alerts are presented; null before launch.
    ViewController* frontmostWindowScreen();
    void restoreGeometry(QQuickWindow& window);
    void trackGeometry();
    void storeGeometry();

    AppDelegate& app_;
    WindowAppearance appearance_;
    ScreenRegistry registry_;
    QString deleteTitle_;
    bool background_ = false;
    bool sessionLocked_ = false;
    bool asleep_ = false;
    bool windowAway_ = false;
    bool commandsEnabled_ = false;
    bool quitEnabled_ = false;
    bool searchInFront_ = false;
    // The window's last geometry while neither maximised nor full screen, and the one before
    // (a window manager may report the maximised size before the maximised state).
    QRect normalGeometry_;
    QRect previousNormalGeometry_;
    bool geometryStored_ = false;
    std::unique_ptr<SessionLockWatcher> sessionLock_;
    // Last, so that the QML goes before the objects it shows.
    std::unique_ptr<QQmlApplicationEngine> engine_;
};

}  // namespace purso::ui
