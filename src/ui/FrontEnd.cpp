#include "ui/FrontEnd.h"

#include <algorithm>


#include <QFile>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml>

#include "app/AppDelegate.h"
#include "app/JournalUndo.h"
#include "entry/screens/RecordViewController.h"
#include "kit/HardwareInputRouting.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "text/LocalizedText.h"
#include "ui/QmlSingletons.h"
#include "ui/QuickFileSaveDialog.h"
#include "ui/ScreenObject.h"
#include "ui/TextCatalogue.h"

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

}  // namespace

FrontEnd::FrontEnd(AppDelegate& app, QObject* parent)
    : QObject(parent),
      app_(app),
      appearance_(nullptr),
      registry_(appearance_),
      deleteTitle_(QString::fromStdString(localizedText("Common", "delete"))),
      geometry_(app.allDependencies().userDefaults()),
      commands_(app),
      background_(app) {
    connect(&registry_, &ScreenRegistry::rootChanged, this, &FrontEnd::rootScreenChanged);
}

FrontEnd* FrontEnd::create(QQmlEngine* engine, QJSEngine*) { return providedSingleton<FrontEnd>(engine); }

QuickFileSaveDialog* FrontEnd::fileSaveDialog() const {
    return dynamic_cast<QuickFileSaveDialog*>(app_.allDependencies().fileSaveDialog());
}

FrontEnd::~FrontEnd() {
    if (!geometry_.stored()) geometry_.store();
    engine_.reset();
    if (auto* window = app_.window()) window->setObserver({});
    undoBar_.attach(nullptr);
    if (auto* undo = app_.journalUndo()) undo->barChanged = nullptr;
}

bool FrontEnd::launch() {
    if (engine_) return window() != nullptr;
    app_.didFinishLaunching();
    auto* window = app_.window();
    if (!window) return false;
    window->setObserver([this, window] { registry_.setRoot(window->rootViewController()); });
    registry_.setRoot(window->rootViewController());
    undoBar_.attach(app_.journalUndo());

    // "Save as" asks in this window when the application's save dialog is the window's own.
    auto* saveDialog = fileSaveDialog();
    // Qt's own texts (the save dialog's) in the catalogue's language, before any QML is made.
    if (auto* application = QCoreApplication::instance()) installQtTranslations(*application);
    engine_ = std::make_unique<QQmlApplicationEngine>();
    prepareEngine(*engine_);
    provideSingleton(*engine_, *this);
    provideSingleton(*engine_, appearance_);
    provideSingleton(*engine_, commands_);
    engine_->load(moduleFile(QStringLiteral("Main.qml")));
    auto* shown = this->window();
    if (!shown) return false;
    if (saveDialog) {
        saveDialog->setWindow(shown);
        connect(saveDialog, &QuickFileSaveDialog::refused, this, &FrontEnd::showSaveRefused);
        connect(saveDialog, &QuickFileSaveDialog::replaceAsked, this, &FrontEnd::askReplace);
    }
    shown->installEventFilter(this);
    commands_.setWindow(shown);
    connect(&registry_, &ScreenRegistry::screensChanged, &commands_, &WindowCommands::update);
    connect(&registry_, &ScreenRegistry::rootChanged, &commands_, &WindowCommands::update);
    commands_.update();
    // The window comes up where it was last closed, or at a desktop size in the middle of the
    // screen the first time.
    geometry_.restore(*shown);
    connect(shown, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        background_.setWindowAway(visibility == QWindow::Minimized || visibility == QWindow::Hidden);
    });
    return true;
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
        geometry_.store();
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

}  // namespace purso::ui
