#include "ui/WindowGeometry.h"

#include <algorithm>
#include <cstdlib>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QString>

#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

namespace purso::ui {

namespace {

// A comfortable window on a desktop, in logical pixels: room for the readable column with
// space beside it, never more than most of the screen.
constexpr QSize kDefaultSize(1024, 720);
// Larger than any screen: a stored size beyond it is not a window's.
constexpr int kLargestSide = 16384;
// How much of a stored geometry must lie on a screen for the window to be found there.
constexpr int kLeastOnScreen = 64;

}  // namespace

WindowGeometry::WindowGeometry(UserDefaults& defaults, QObject* parent) : QObject(parent), defaults_(defaults) {}

QRect WindowGeometry::defaultGeometry(const QRect& available) {
    const int width = std::min(kDefaultSize.width(), available.width() * 9 / 10);
    const int height = std::min(kDefaultSize.height(), available.height() * 9 / 10);
    return {available.x() + (available.width() - width) / 2, available.y() + (available.height() - height) / 2, width,
            height};
}

std::optional<QRect> WindowGeometry::usableGeometry(const std::string& stored, const QList<QRect>& screens,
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

void WindowGeometry::restore(QQuickWindow& window) {
    window_ = &window;
    stored_ = false;
    // Made first, so that the platform says what frame it puts round the window, where it knows.
    window.create();
    QList<QRect> screens;
    for (const auto* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
    std::optional<QRect> geometry;
    if (const auto stored = defaults_.text(settingsKeys::kKeyWindowGeometry))
        geometry = usableGeometry(*stored, screens, window.minimumSize(), window.frameMargins());
    if (!geometry) {
        const auto* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        geometry = defaultGeometry(screen ? screen->availableGeometry() : QRect(QPoint(), kDefaultSize));
    }
    window.setGeometry(*geometry);
    normal_ = *geometry;
    // Shown at its normal geometry first, so that leaving the maximised state comes back to it.
    window.setVisibility(QWindow::Windowed);
    if (defaults_.boolean(settingsKeys::kKeyWindowMaximized).value_or(false)) window.setWindowStates(Qt::WindowMaximized);
    follow();
}

void WindowGeometry::follow() {
    const auto note = [this] {
        if (!window_ || !window_->isVisible()) return;
        const QRect geometry = window_->geometry();
        if (window_->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
            if (geometry == normal_ && previousNormal_.isValid()) normal_ = previousNormal_;
            return;
        }
        if (geometry == normal_) return;
        previousNormal_ = normal_;
        normal_ = geometry;
    };
    connect(window_, &QWindow::xChanged, this, note);
    connect(window_, &QWindow::yChanged, this, note);
    connect(window_, &QWindow::widthChanged, this, note);
    connect(window_, &QWindow::heightChanged, this, note);
    connect(window_, &QWindow::windowStateChanged, this, note);
    connect(window_, &QObject::destroyed, this, [this] { window_ = nullptr; });
}

void WindowGeometry::store() {
    if (!window_) return;
    stored_ = true;
    const QRect normal = normal_.isValid() ? normal_ : window_->geometry();
    const bool maximized = window_->windowStates().testFlag(Qt::WindowMaximized);
    const std::string geometry =
        QStringLiteral("%1,%2,%3,%4").arg(normal.x()).arg(normal.y()).arg(normal.width()).arg(normal.height()).toStdString();
    if (defaults_.text(settingsKeys::kKeyWindowGeometry) != geometry)
        (void)defaults_.set(settingsKeys::kKeyWindowGeometry, geometry);
    if (defaults_.boolean(settingsKeys::kKeyWindowMaximized) != maximized)
        (void)defaults_.set(settingsKeys::kKeyWindowMaximized, maximized);
}

}  // namespace purso::ui
