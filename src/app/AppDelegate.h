#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "app/AllDependencies.h"
#include "app/JournalGate.h"

namespace purso {

class AppCoordinator;
class JournalUndo;
class MainController;
class Window;

// The application's answers to the four lifecycle events. The front end maps its own events on
// them: start-up to didFinishLaunching, a file named on the command line or dropped on the
// window to openFile, losing and regaining the active state to the background and foreground.
class AppDelegate {
public:
    // Makes the container, which opens the store (a FatalStartupError when it cannot).
    explicit AppDelegate(AllDependencies::Ports ports);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;
    ~AppDelegate();

    // Shows the window and starts the first flow; runs the automatic backup when it is due.
    bool didFinishLaunching();
    // Imports the file on the root screen when that screen can import; an unreadable file is
    // ignored. While the application is locked the file waits until it is unlocked. Handled in
    // every case.
    bool openFile(const std::filesystem::path& file);
    void didEnterBackground();
    // Runs the automatic backup when it is due.
    void willEnterForeground();

    AllDependencies& allDependencies() const { return *allDependencies_; }
    // Nothing until launch.
    Window* window() const { return window_.get(); }
    AppCoordinator* appCoordinator() const { return appCoordinator_.get(); }
    MainController* mainController() const { return mainController_.get(); }
    // The undo bar and the window's undo and redo commands; nothing until launch.
    JournalUndo* journalUndo() const { return journalUndo_.get(); }

private:
    void openPendingFiles();
    void runAutomaticBackup();

    std::vector<std::filesystem::path> pendingFiles_;
    // Work posted for later asks this whether the delegate is still there.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    JournalGate::Observation unlockObservation_;
    // Declared so that screens and flows go before the services they point to.
    std::unique_ptr<AllDependencies> allDependencies_;
    std::unique_ptr<MainController> mainController_;
    std::unique_ptr<Window> window_;
    std::shared_ptr<AppCoordinator> appCoordinator_;
    std::shared_ptr<JournalUndo> journalUndo_;
};

}  // namespace purso
