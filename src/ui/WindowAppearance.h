#pragma once

#include <optional>

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "model/Palette.h"

class QJSEngine;
class QQmlEngine;

namespace purso::ui {

// Light or dark, as the system shows it, unless PURSO_APPEARANCE (light or dark) or a test pins
// it. Also the front end's own colours for that appearance; the application's colours come
// resolved through resolve().
//
// QML reaches the window's own as the singleton `Appearance` (provideSingleton).
class WindowAppearance final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Appearance)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor destructive READ destructive NOTIFY changed)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY changed)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY changed)
    Q_PROPERTY(QColor sectionBackground READ sectionBackground NOTIFY changed)
    Q_PROPERTY(QColor separator READ separator NOTIFY changed)
    Q_PROPERTY(QColor searchBackground READ searchBackground NOTIFY changed)
    Q_PROPERTY(QColor overlayBox READ overlayBox NOTIFY changed)
    Q_PROPERTY(QColor pageGlow READ pageGlow NOTIFY changed)
    Q_PROPERTY(QColor keypadBackground READ keypadBackground NOTIFY changed)
    Q_PROPERTY(QColor keypadDigitKey READ keypadDigitKey NOTIFY changed)
    Q_PROPERTY(QColor keypadOtherKey READ keypadOtherKey NOTIFY changed)
    Q_PROPERTY(QColor keypadSignKey READ keypadSignKey NOTIFY changed)
    // The veil a modal dialog (an alert, the shortcuts sheet) lays over the window: a dark,
    // translucent one in both appearances, deeper in the dark.
    Q_PROPERTY(QColor modalVeil READ modalVeil NOTIFY changed)
    // The widest a screen's content gets, in logical pixels (Qt scales them by the screen's
    // factor): on a wider window it stands in a centred column this wide (ScreenView.qml).
    Q_PROPERTY(qreal readableWidth READ readableWidth CONSTANT)

public:
    // No default: QML (Qt 6.4) would make a singleton of its own with it instead of asking
    // create(), and the window's QML would then not follow what its front end forces.
    explicit WindowAppearance(QObject* parent);
    // The one provided to `engine` (QML_SINGLETON).
    static WindowAppearance* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    Appearance appearance() const { return appearance_; }
    bool dark() const { return appearance_ == Appearance::dark; }

    QColor resolve(const DynamicColor& color) const;

    QColor accent() const;
    QColor destructive() const;
    QColor secondaryText() const;
    QColor tertiaryText() const;
    QColor sectionBackground() const;
    QColor separator() const;
    QColor searchBackground() const;
    QColor overlayBox() const;
    QColor pageGlow() const;
    // The amount keypad: its background (the platform's third grey) and one colour per kind of key.
    QColor keypadBackground() const;
    QColor keypadDigitKey() const;
    QColor keypadOtherKey() const;
    QColor keypadSignKey() const;
    QColor modalVeil() const;
    static constexpr qreal readableWidth() { return 640; }

    // Pins the appearance (screenshots, tests); nothing follows the system again.
    void setForced(std::optional<Appearance> appearance);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    std::optional<Appearance> forced_;
    Appearance appearance_ = Appearance::light;
};

}  // namespace purso::ui
