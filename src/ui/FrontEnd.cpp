#include "ui/FrontEnd.h"

#include <algorithm>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml>

#include "app/AppDelegate.h"
#include "entry/RecordViewController.h"
#include "kit/HardwareInputRouting.h"
#include "kit/Window.h"
#include "settings/LocalizedText.h"
#include "ui/ScreenObject.h"
#include "ui/ScreenRetainer.h"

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

}  // namespace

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
    qmlRegisterType<ScreenRetainer>("Purso.Glue", 1, 0, "ScreenRetainer");
}

FrontEnd::FrontEnd(AppDelegate& app, QObject* parent)
    : QObject(parent),
      app_(app),
      registry_(appearance_),
      deleteTitle_(QString::fromStdString(localizedText("Common", "delete"))) {
    connect(&registry_, &ScreenRegistry::rootChanged, this, &FrontEnd::rootScreenChanged);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &FrontEnd::applicationStateChanged);
}

FrontEnd::~FrontEnd() {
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

    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->rootContext()->setContextProperty(QStringLiteral("frontEnd"), this);
    engine_->rootContext()->setContextProperty(QStringLiteral("appearance"), &appearance_);
    engine_->load(QUrl(QStringLiteral("qrc:/purso/qml/Main.qml")));
    if (auto* shown = this->window()) shown->installEventFilter(this);
    return this->window() != nullptr;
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
    if (isTextField(focus)) return false;
    return root && deliverKeyPress(*root, keyEventFrom(*static_cast<QKeyEvent*>(event)));
}

void FrontEnd::keepWith(QObject* item, QObject* owner) {
    if (item && owner && !item->parent()) item->setParent(owner);
}

void FrontEnd::applicationStateChanged(Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    if (active == active_) return;
    active_ = active;
    if (active)
        app_.willEnterForeground();
    else
        app_.didEnterBackground();
}

}  // namespace purso::ui
