#pragma once

#include <optional>
#include <string>

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QQuickWindow;

namespace purso {
class UserDefaults;
}

namespace purso::ui {

// Where the window lies on the desktop and how large it is: it comes up where it was last closed
// (kept in the settings file), or at a desktop size in the middle of its screen the first time,
// and remembers its normal geometry across maximising.
class WindowGeometry final : public QObject {
    Q_OBJECT

public:
    explicit WindowGeometry(UserDefaults& defaults, QObject* parent = nullptr);

    // The window's geometry for a first launch: a desktop size, centred on its screen.
    static QRect defaultGeometry(const QRect& available);
    // A stored geometry ("x,y,width,height") moved and shrunk as far as needed for the window
    // with its frame (as far as the platform knows it before the window shows) to lie on the
    // screen that shows most of it; nothing when it is unreadable, absurd or off every screen.
    static std::optional<QRect> usableGeometry(const std::string& stored, const QList<QRect>& screens,
                                               const QSize& minimum, const QMargins& frame = {});

    // Places and shows the window as it was stored, and follows its normal geometry from then on.
    void restore(QQuickWindow& window);
    // Keeps the window's normal geometry and whether it is maximised. Unchanged values are not
    // written again; a failed write only loses the geometry.
    void store();
    // Whether store() has run since restore().
    bool stored() const { return stored_; }

private:
    void follow();

    UserDefaults& defaults_;
    QQuickWindow* window_ = nullptr;
    // The window's last geometry while neither maximised nor full screen, and the one before
    // (a window manager may report the maximised size before the maximised state).
    QRect normal_;
    QRect previousNormal_;
    bool stored_ = false;
};

}  // namespace purso::ui
