#include "ui/WindowCommands.h"

#include <QQuickWindow>

#include "app/AppDelegate.h"
#include "app/JournalUndo.h"
#include "entry/screens/RecordViewController.h"
#include "kit/HardwareInputRouting.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/TableViewController.h"
#include "kit/Window.h"
#include "ui/QmlSingletons.h"

namespace purso::ui {

namespace {

// Whether the screen in front belongs to a presentation over the window (an alert, the overlay,
// a dialogue, a presented stack), rather than to the window's root. A locked tab's unlock screen
// lies over that tab only: the tab bar and the window's commands stay usable beside it.
bool presentationInFront(ViewController& root) {
    for (const ViewController* screen = frontmostScreen(root); screen; screen = screen->parent())
        if (screen->presentingViewController() &&
            screen->modalPresentationStyle() != ModalPresentationStyle::overCurrentContext)
            return true;
    return false;
}

// The root screen of a tab: the bottom of its stack, or the tab's screen itself.
ViewController* tabRoot(ViewController& tab) {
    if (auto* stack = dynamic_cast<NavigationController*>(&tab))
        return stack->viewControllers().empty() ? nullptr : stack->viewControllers().front().get();
    return &tab;
}

// The first tab whose root screen passes `test`; -1 for none.
template <class Test>
int tabWhere(const TabBarController& tabs, Test test) {
    const auto& screens = tabs.viewControllers();
    for (std::size_t i = 0; i < screens.size(); ++i)
        if (auto* root = tabRoot(*screens[i]); root && test(*root)) return static_cast<int>(i);
    return -1;
}

bool hasSearchField(const ViewController& screen) {
    const auto* table = dynamic_cast<const TableViewController*>(&screen);
    return table && table->searchBar().has_value();
}

}  // namespace

WindowCommands::WindowCommands(AppDelegate& app, QObject* parent) : QObject(parent), app_(app) {}

WindowCommands* WindowCommands::create(QQmlEngine* engine, QJSEngine*) {
    return providedSingleton<WindowCommands>(engine);
}

void WindowCommands::setWindow(QQuickWindow* window) { window_ = window; }

void WindowCommands::update() {
    auto* appWindow = app_.window();
    auto* root = appWindow ? appWindow->rootViewController() : nullptr;
    const bool enabled = root && !presentationInFront(*root);
    const bool search = root && hasSearchField(*frontmostScreen(*root));
    // A PIN screen holds no question that quitting would leave half answered: a PIN half typed
    // is simply not stored.
    const bool quit = enabled || (root && frontmostScreen(*root)->kind() == ScreenKind::pinCode);
    if (enabled == commandsEnabled_ && search == searchInFront_ && quit == quitEnabled_) return;
    commandsEnabled_ = enabled;
    searchInFront_ = search;
    quitEnabled_ = quit;
    emit commandsChanged();
}

TabBarController* WindowCommands::commandableTabs() const {
    auto* appWindow = app_.window();
    auto* root = appWindow ? appWindow->rootViewController() : nullptr;
    if (!root || presentationInFront(*root)) return nullptr;
    return dynamic_cast<TabBarController*>(root);
}

void WindowCommands::selectTab(int index) {
    QMetaObject::invokeMethod(
        this,
        [this, index] {
            if (auto* tabs = commandableTabs()) tabs->setSelectedIndex(index);
        },
        Qt::QueuedConnection);
}

void WindowCommands::stepTab(int step) {
    QMetaObject::invokeMethod(
        this,
        [this, step] {
            auto* tabs = commandableTabs();
            const int count = tabs ? static_cast<int>(tabs->viewControllers().size()) : 0;
            if (count == 0) return;
            tabs->setSelectedIndex(((tabs->selectedIndex() + step) % count + count) % count);
        },
        Qt::QueuedConnection);
}

void WindowCommands::newEntry() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            auto* tabs = commandableTabs();
            if (!tabs) return;
            const int index = tabWhere(*tabs, [](ViewController& screen) { return dynamic_cast<RecordViewController*>(&screen) != nullptr; });
            tabs->setSelectedIndex(index >= 0 ? index : 0);
        },
        Qt::QueuedConnection);
}

void WindowCommands::findInJournal() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            auto* tabs = commandableTabs();
            if (!tabs) return;
            // The journal: the tab that starts with a search field.
            const int index = tabWhere(*tabs, hasSearchField);
            if (index < 0) return;
            auto keepAlive = tabs->shared_from_this();
            tabs->setSelectedIndex(index);
            if (auto* stack = dynamic_cast<NavigationController*>(tabs->selectedViewController());
                stack && stack->viewControllers().size() > 1)
                stack->popToRootViewController(false);
            emit journalSearchRequested();
        },
        Qt::QueuedConnection);
}

void WindowCommands::undo() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!commandableTabs()) return;
            if (auto* undo = app_.journalUndo()) undo->undoLatest();
        },
        Qt::QueuedConnection);
}

void WindowCommands::redo() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!commandableTabs()) return;
            if (auto* undo = app_.journalUndo()) undo->redoLatest();
        },
        Qt::QueuedConnection);
}

void WindowCommands::showShortcuts() {
    if (commandsEnabled_) emit shortcutsRequested();
}

void WindowCommands::quit() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!quitEnabled_) return;
            if (window_) window_->close();
        },
        Qt::QueuedConnection);
}

}  // namespace purso::ui
