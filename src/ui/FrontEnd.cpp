#include "ui/FrontEnd.h"

#include <algorithm>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QtQml>

#include "app/AppDelegate.h"
#include "entry/screens/RecordViewController.h"
#include "kit/HardwareInputRouting.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/TableViewController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "text/LocalizedText.h"
#include "ui/QmlSingletons.h"
#include "ui/QuickFileSaveDialog.h"
#include "ui/ScreenObject.h"
#include "ui/TextCatalogue.h"
#include "ui/TintedIconProvider.h"
#include "ui/fprintd/SessionLockWatcher.h"

// The Purso.Window module's type registration (made by qt_add_qml_module): naming it links the
// module's registration into the program.
void qml_register_types_Purso_Window();

namespace purso::ui {

namespace {

KeyEvent keyEventFrom(const QKeyEvent& press) {
    KeyEvent event;
    switch (press.key()) {
        case Qt::Key_Backspace: event.key = KeyEvent::Key::backspace; break;
        case Qt::Key_Delete: event.key = KeyEvent::Key::delete_; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: event.key = KeyEvent::Key::enter; break;
        case Qt::Key_Escape: event.key = KeyEvent::Key::escape; break;
        case Qt::Key_F9: event.key = KeyEvent::Key::f9; break;
        default: {
            const QString text = press.text();
            const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
            event.key = printable ? KeyEvent::Key::character : KeyEvent::Key::other;
            if (printable) event.text = text.toStdString();
        }
    }
    const Qt::KeyboardModifiers modifiers = press.modifiers();
    event.control = modifiers.testFlag(Qt::ControlModifier);
    event.alt = modifiers.testFlag(Qt::AltModifier);
    event.meta = modifiers.testFlag(Qt::MetaModifier);
    return event;
}

bool isTextField(const QQuickItem* item) {
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

// The screen shown by the nearest view around `item` (views name theirs in `screen`); nothing
// for items outside any view, such as an alert's dialog in the window's popup layer.
const ScreenObject* screenAround(const QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (auto* object = qobject_cast<ScreenObject*>(item->property("screen").value<QObject*>())) return object;
    return nullptr;
}

// Inside a popup of the window's overlay (a menu, the shortcuts sheet, an alert's dialog): keys
// there are that popup's, never the keypad's behind it.
bool insidePopup(const QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickOverlay")) return true;
    return false;
}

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

// A comfortable window on a desktop, in logical pixels: room for the readable column with
// space beside it, never more than most of the screen.
constexpr QSize kDefaultSize(1024, 720);
// Larger than any screen: a stored size beyond it is not a window's.
constexpr int kLargestSide = 16384;
// How much of a stored geometry must lie on a screen for the window to be found there.
constexpr int kLeastOnScreen = 64;

}  // namespace

QRect FrontEnd::defaultGeometry(const QRect& available) {
    const int width = std::min(kDefaultSize.width(), available.width() * 9 / 10);
    const int height = std::min(kDefaultSize.height(), available.height() * 9 / 10);
    return {available.x() + (available.width() - width) / 2, available.y() + (available.height() - height) / 2, width,
            height};
}

std::optional<QRect> FrontEnd::usableGeometry(const std::string& stored, const QList<QRect>& screens,
                                              const QSize& minimum, const QMargins& frame) {
    const auto parts = QString::fromStdString(stored).split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || std::abs(values[i]) > kLargestSide) return std::nullopt;
    }
    const QRect geometry(values[0], values[1], values[2], values[3]);
    if (geometry.width() < std::max(1, minimum.width()) || geometry.height() < std::max(1, minimum.height()))
        return std::nullopt;
    QRect outer = geometry.marginsAdded(frame);
    // The screen that shows most of it, if one shows enough to find the window there.
    const QRect* best = nullptr;
    qint64 bestArea = 0;
    for (const auto& screen : screens) {
        const QRect common = screen.intersected(outer);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (common.width() >= std::min(kLeastOnScreen, outer.width()) &&
            common.height() >= std::min(kLeastOnScreen, outer.height()) && area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    if (!best) return std::nullopt;
    // Wholly on that screen, as far as it is large enough.
    const QSize least = minimum.grownBy(frame);
    outer.setWidth(std::max(std::min(outer.width(), best->width()), least.width()));
    outer.setHeight(std::max(std::min(outer.height(), best->height()), least.height()));
    outer.moveLeft(std::clamp(outer.left(), best->left(), std::max(best->left(), best->right() + 1 - outer.width())));
    outer.moveTop(std::clamp(outer.top(), best->top(), std::max(best->top(), best->bottom() + 1 - outer.height())));
    return outer.marginsRemoved(frame);
}

void FrontEnd::prepareEngine(QQmlEngine& engine) {
    // Where the Purso.Window module lies among the resources (qt_add_qml_module's prefix).
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("tinted"), new TintedIconProvider);
}

QUrl FrontEnd::moduleFile(const QString& name) { return QUrl(QStringLiteral("qrc:/qt/qml/Purso/Window/") + name); }

void FrontEnd::configureApplication() {
    QGuiApplication::setApplicationName(QStringLiteral("Purso"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Purso"));
    QGuiApplication::setDesktopFileName(QStringLiteral("purso"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/purso/images/purso.svg")));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The symbol names map on Breeze names, whatever the desktop's own theme. Platforms without
    // a desktop theme (offscreen, bare X servers) know no icon folders, so name the XDG ones.
    QStringList searchPaths = QIcon::themeSearchPaths();
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const auto& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString icons = dir + QStringLiteral("/icons");
        if (!searchPaths.contains(icons)) searchPaths.push_back(icons);
    }
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(QStringLiteral("breeze"));
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    volatile auto registration = &qml_register_types_Purso_Window;
    Q_UNUSED(registration);
}

FrontEnd::FrontEnd(AppDelegate& app, QObject* parent)
    : QObject(parent),
      app_(app),
      registry_(appearance_),
      deleteTitle_(QString::fromStdString(localizedText("Common", "delete"))) {
    connect(&registry_, &ScreenRegistry::rootChanged, this, &FrontEnd::rootScreenChanged);
}

FrontEnd* FrontEnd::create(QQmlEngine* engine, QJSEngine*) { return providedSingleton<FrontEnd>(engine); }

QuickFileSaveDialog* FrontEnd::fileSaveDialog() const {
    return dynamic_cast<QuickFileSaveDialog*>(app_.allDependencies().fileSaveDialog());
}

FrontEnd::~FrontEnd() {
    if (!geometryStored_) storeGeometry();
    engine_.reset();
    if (auto* window = app_.window()) window->setObserver({});
}

bool FrontEnd::launch() {
    if (engine_) return window() != nullptr;
    app_.didFinishLaunching();
    auto* window = app_.window();
    if (!window) return false;
    window->setObserver([this, window] { registry_.setRoot(window->rootViewController()); });
    registry_.setRoot(window->rootViewController());

    // "Save as" asks in this window when the application's save dialog is the window's own.
    auto* saveDialog = fileSaveDialog();
    // Qt's own texts (the save dialog's) in the catalogue's language, before any QML is made.
    if (auto* application = QCoreApplication::instance()) installQtTranslations(*application);
    engine_ = std::make_unique<QQmlApplicationEngine>();
    prepareEngine(*engine_);
    provideSingleton(*engine_, *this);
    provideSingleton(*engine_, appearance_);
    engine_->load(moduleFile(QStringLiteral("Main.qml")));
    auto* shown = this->window();
    if (!shown) return false;
    if (saveDialog) {
        saveDialog->setWindow(shown);
        connect(saveDialog, &QuickFileSaveDialog::refused, this, &FrontEnd::showSaveRefused);
        connect(saveDialog, &QuickFileSaveDialog::replaceAsked, this, &FrontEnd::askReplace);
    }
    shown->installEventFilter(this);
    connect(&registry_, &ScreenRegistry::screensChanged, this, &FrontEnd::updateCommands);
    connect(&registry_, &ScreenRegistry::rootChanged, this, &FrontEnd::updateCommands);
    updateCommands();
    // The window comes up where it was last closed, or at a desktop size in the middle of the
    // screen the first time.
    restoreGeometry(*shown);
    trackGeometry();
    connect(shown, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        windowAway_ = visibility == QWindow::Minimized || visibility == QWindow::Hidden;
        updateBackground();
    });
    return true;
}

void FrontEnd::restoreGeometry(QQuickWindow& window) {
    // Made first, so that the platform says what frame it puts round the window, where it knows.
    window.create();
    const auto& defaults = app_.allDependencies().userDefaults();
    QList<QRect> screens;
    for (const auto* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
    std::optional<QRect> geometry;
    if (const auto stored = defaults.text(settingsKeys::kKeyWindowGeometry))
        geometry = usableGeometry(*stored, screens, window.minimumSize(), window.frameMargins());
    if (!geometry) {
        const auto* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        geometry = defaultGeometry(screen ? screen->availableGeometry() : QRect(QPoint(), kDefaultSize));
    }
    window.setGeometry(*geometry);
    normalGeometry_ = *geometry;
    // Shown at its normal geometry first, so that leaving the maximised state comes back to it.
    window.setVisibility(QWindow::Windowed);
    if (defaults.boolean(settingsKeys::kKeyWindowMaximized).value_or(false)) window.setWindowStates(Qt::WindowMaximized);
}

void FrontEnd::trackGeometry() {
    auto* shown = window();
    const auto note = [this] {
        auto* shown = window();
        if (!shown || !shown->isVisible()) return;
        const QRect geometry = shown->geometry();
        if (shown->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
            if (geometry == normalGeometry_ && previousNormalGeometry_.isValid()) normalGeometry_ = previousNormalGeometry_;
            return;
        }
        if (geometry == normalGeometry_) return;
        previousNormalGeometry_ = normalGeometry_;
        normalGeometry_ = geometry;
    };
    connect(shown, &QWindow::xChanged, this, note);
    connect(shown, &QWindow::yChanged, this, note);
    connect(shown, &QWindow::widthChanged, this, note);
    connect(shown, &QWindow::heightChanged, this, note);
    connect(shown, &QWindow::windowStateChanged, this, note);
}

void FrontEnd::storeGeometry() {
    auto* shown = window();
    if (!shown) return;
    geometryStored_ = true;
    const QRect normal = normalGeometry_.isValid() ? normalGeometry_ : shown->geometry();
    const bool maximized = shown->windowStates().testFlag(Qt::WindowMaximized);
    auto& defaults = app_.allDependencies().userDefaults();
    const std::string geometry = QStringLiteral("%1,%2,%3,%4")
                                     .arg(normal.x())
                                     .arg(normal.y())
                                     .arg(normal.width())
                                     .arg(normal.height())
                                     .toStdString();
    // Unchanged values are not written again; a failed write only loses the geometry.
    if (defaults.text(settingsKeys::kKeyWindowGeometry) != geometry)
        (void)defaults.set(settingsKeys::kKeyWindowGeometry, geometry);
    if (defaults.boolean(settingsKeys::kKeyWindowMaximized) != maximized)
        (void)defaults.set(settingsKeys::kKeyWindowMaximized, maximized);
}

void FrontEnd::updateCommands() {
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

TabBarController* FrontEnd::commandableTabs() const {
    auto* appWindow = app_.window();
    auto* root = appWindow ? appWindow->rootViewController() : nullptr;
    if (!root || presentationInFront(*root)) return nullptr;
    return dynamic_cast<TabBarController*>(root);
}

void FrontEnd::selectTab(int index) {
    // From the event loop, as every input from QML reaches the screens.
    QMetaObject::invokeMethod(
        this,
        [this, index] {
            if (auto* tabs = commandableTabs()) tabs->setSelectedIndex(index);
        },
        Qt::QueuedConnection);
}

void FrontEnd::stepTab(int step) {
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

void FrontEnd::newEntry() {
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

void FrontEnd::findInJournal() {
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

void FrontEnd::showShortcuts() {
    if (commandsEnabled_) emit shortcutsRequested();
}

void FrontEnd::quit() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!quitEnabled_) return;
            if (auto* shown = window()) shown->close();
        },
        Qt::QueuedConnection);
}

QQuickWindow* FrontEnd::window() const {
    if (!engine_ || engine_->rootObjects().isEmpty()) return nullptr;
    return qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
}

QObject* FrontEnd::rootScreen() const { return registry_.root(); }

void FrontEnd::openFile(const QString& path) { app_.openFile(QFile::encodeName(path).toStdString()); }

void FrontEnd::openUrls(const QList<QUrl>& urls) {
    // After the drop has finished: the import presents its dialogue over the window.
    QList<QString> files;
    for (const auto& url : urls)
        if (url.isLocalFile()) files.push_back(url.toLocalFile());
    QMetaObject::invokeMethod(
        this,
        [this, files] {
            for (const auto& file : files) openFile(file);
        },
        Qt::QueuedConnection);
}

QString FrontEnd::shakeShortcut() const {
    const auto& portable = RecordViewController::kShakeToClearShortcut;
    return QString::fromLatin1(portable.data(), static_cast<qsizetype>(portable.size()));
}

bool FrontEnd::shake() {
    auto* window = app_.window();
    auto* root = window ? window->rootViewController() : nullptr;
    return root && deliverShake(*root);
}

bool FrontEnd::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // The window closes (its close button, Ctrl+Q): the geometry is kept for the next launch.
    if (type == QEvent::Close && watched == window()) {
        storeGeometry();
        emit windowClosed();
        return QObject::eventFilter(watched, event);
    }
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || watched != window())
        return QObject::eventFilter(watched, event);
    auto* appWindow = app_.window();
    auto* root = appWindow ? appWindow->rootViewController() : nullptr;
    auto* focus = window()->activeFocusItem();
    // A presentation holds all input: keys meant for a covered screen's view go nowhere, and
    // while something that takes no keys at all (the progress overlay) is in front, no window
    // shortcut fires either. Taking the shortcut override turns a shortcut into a plain key
    // press, which then stops here.
    const auto* focusScreen = screenAround(focus);
    const bool focusCovered = focusScreen && focusScreen->covered();
    if (type == QEvent::ShortcutOverride) {
        auto* front = root ? frontmostScreen(*root) : nullptr;
        const bool frontTakesNoKeys = front && front->kind() == ScreenKind::progress;
        if (!focusCovered && !frontTakesNoKeys) return false;
        event->accept();
        return true;
    }
    if (focusCovered) return true;
    if (isTextField(focus) || insidePopup(focus)) return false;
    return root && deliverKeyPress(*root, keyEventFrom(*static_cast<QKeyEvent*>(event)));
}

void FrontEnd::keepWith(QObject* item, QObject* owner) {
    if (item && owner && !item->parent()) item->setParent(owner);
}

void FrontEnd::showSaveRefused(const QString& path, const QString& reason) {
    // Said as the export says a file it could not write, over whatever is in front.
    auto* front = frontmostWindowScreen();
    if (!front) return;
    auto alert = AlertController::notice(
        localizedText("Export", "saveFailedTitle"),
        localizedFormat("Export", "saveFailedMessage", {path.toStdString(), reason.toStdString()}));
    front->present(std::move(alert), true);
}

void FrontEnd::askReplace(const QString& path) {
    auto* saveDialog = dynamic_cast<QuickFileSaveDialog*>(app_.allDependencies().fileSaveDialog());
    if (!saveDialog) return;
    auto* front = frontmostWindowScreen();
    if (!front) return saveDialog->confirmReplace(false);
    auto alert = std::make_shared<AlertController>(localizedText("Export", "replaceTitle"),
                                                   localizedFormat("Export", "replaceMessage", {path.toStdString()}));
    QPointer<QuickFileSaveDialog> dialog = saveDialog;
    alert->addAction({localizedText("Export", "replace"), AlertAction::Style::destructive, [dialog] {
                          if (dialog) dialog->confirmReplace(true);
                      }});
    alert->addAction({localizedText("Common", "cancel"), AlertAction::Style::cancel, [dialog] {
                          if (dialog) dialog->confirmReplace(false);
                      }});
    front->present(std::move(alert), true);
}

ViewController* FrontEnd::frontmostWindowScreen() {
    auto* appWindow = app_.window();
    auto* root = appWindow ? appWindow->rootViewController() : nullptr;
    return root ? frontmostScreen(*root) : nullptr;
}

void FrontEnd::watchSession(QDBusConnection systemBus, QDBusConnection sessionBus) {
    sessionLock_ = std::make_unique<SessionLockWatcher>(std::move(systemBus), std::move(sessionBus));
    connect(sessionLock_.get(), &SessionLockWatcher::sessionLocked, this, [this] { setSessionLocked(true); });
    connect(sessionLock_.get(), &SessionLockWatcher::sessionUnlocked, this, [this] { setSessionLocked(false); });
    // The application locks before the machine sleeps, while the watcher still holds it back.
    connect(sessionLock_.get(), &SessionLockWatcher::goingToSleep, this, [this] { setAsleep(true); });
    connect(sessionLock_.get(), &SessionLockWatcher::wokeUp, this, [this] { setAsleep(false); });
}

void FrontEnd::setSessionLocked(bool locked) {
    sessionLocked_ = locked;
    updateBackground();
}

void FrontEnd::setAsleep(bool asleep) {
    asleep_ = asleep;
    updateBackground();
}

void FrontEnd::updateBackground() {
    const bool background = windowAway_ || sessionLocked_ || asleep_;
    if (background == background_) return;
    background_ = background;
    if (background)
        app_.didEnterBackground();
    else
        app_.willEnterForeground();
}

}  // namespace purso::ui
