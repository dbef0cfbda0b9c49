#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickWindow;

namespace purso {
class AppDelegate;
class TabBarController;
}

namespace purso::ui {

// The window's own commands (Ctrl+1–4 and Ctrl+Tab for the tabs, Ctrl+N, Ctrl+F, Ctrl+Z and
// Ctrl+Shift+Z, Ctrl+Q, F1) and
// whether they may act: none while a presentation (an alert, the progress overlay, a dialogue)
// is in front. A locked tab's unlock screen lies over that tab only, so the commands stay usable
// beside it.
//
// QML reaches it as the Purso.Window module's singleton `WindowCommands`.
class WindowCommands final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Whether the window's own shortcuts (tabs, new entry, find, quit, help) may act.
    Q_PROPERTY(bool commandsEnabled READ commandsEnabled NOTIFY commandsChanged)
    // Whether Ctrl+Q may close the window: as the other commands, and also over a PIN screen
    // (setting a PIN, or giving the PIN to switch it off), which stores nothing when left so.
    Q_PROPERTY(bool quitEnabled READ quitEnabled NOTIFY commandsChanged)
    // The screen in front has a search field of its own, which its Find shortcut reaches.
    Q_PROPERTY(bool searchInFront READ searchInFront NOTIFY commandsChanged)

public:
    explicit WindowCommands(AppDelegate& app, QObject* parent = nullptr);
    // The commands of the front end that made `engine` (QML_SINGLETON).
    static WindowCommands* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The window that quit() closes.
    void setWindow(QQuickWindow* window);
    // Reads again whether the commands may act, after the screens changed.
    void update();

    bool commandsEnabled() const { return commandsEnabled_; }
    bool quitEnabled() const { return quitEnabled_; }
    bool searchInFront() const { return searchInFront_; }

    // Each does nothing while a presentation is in front, and runs from the event loop, as
    // every input from QML reaches the screens.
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
    // Ctrl+Z: the latest change of the journal back; Ctrl+Shift+Z: the change taken back last
    // again. Nothing while the journal is locked (the main controller's gate).
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // The sheet of every shortcut (F1, the bars' menus): shortcutsRequested asks QML for it.
    Q_INVOKABLE void showShortcuts();

signals:
    void commandsChanged();
    void journalSearchRequested();
    void shortcutsRequested();

private:
    // The tab bar of the window's root, when nothing is presented in front of it.
    TabBarController* commandableTabs() const;

    AppDelegate& app_;
    QPointer<QQuickWindow> window_;
    bool commandsEnabled_ = false;
    bool quitEnabled_ = false;
    bool searchInFront_ = false;
};

}  // namespace purso::ui
