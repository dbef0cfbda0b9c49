/*
 * Chooses light or dark and turns light/dark colour pairs into the QColors QML binds to. A forced
 * appearance, first read from the environment, wins over the system palette. Everything that can
 * alter the choice goes through update(), which emits changed() only when the outcome differs; the
 * colour properties share that signal, so one switch refreshes them together.
 */
#include "ui/WindowAppearance.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include "ui/QmlSingletons.h"

namespace purso::ui {

namespace {

// The front end's own colours, in the platform's grey and red family.
constexpr DynamicColor kDestructive{{255, 59, 48}, {255, 69, 58}};
// Red, green and blue run from 0 to 255, but alpha from 0 to 1. The light colour comes first, the
// dark one second.
constexpr DynamicColor kSecondaryText{{60, 60, 67, 0.6}, {235, 235, 245, 0.6}};
constexpr DynamicColor kSectionBackground{{242, 242, 247}, {28, 28, 30}};
constexpr DynamicColor kSeparator{{60, 60, 67, 0.29}, {84, 84, 88, 0.6}};
constexpr DynamicColor kSearchBackground{{118, 118, 128, 0.12}, {118, 118, 128, 0.24}};
constexpr DynamicColor kOverlayBox{{249, 249, 249}, {44, 44, 46}};
constexpr DynamicColor kPageGlow{{0, 122, 255, 0.10}, {10, 132, 255, 0.22}};
constexpr DynamicColor kKeypadBackground{{199, 199, 204}, {72, 72, 74}};
constexpr DynamicColor kKeypadDigitKey{{255, 255, 255}, {118, 118, 122}};
constexpr DynamicColor kKeypadOtherKey{{171, 176, 186}, {96, 96, 100}};
constexpr DynamicColor kKeypadSignKey{{236, 236, 241}, {54, 54, 56}};
constexpr DynamicColor kModalVeil{{0, 0, 0, 0.32}, {0, 0, 0, 0.6}};

// Spaces around the value and letter case do not matter. Any other value, or none, pins nothing
// and leaves the choice to the system palette.
std::optional<Appearance> fromEnvironment() {
    const QByteArray value = qgetenv("PURSO_APPEARANCE").trimmed().toLower();
    if (value == "dark") return Appearance::dark;
    if (value == "light") return Appearance::light;
    return std::nullopt;
}

Appearance fromSystemPalette() {
    // Qt 6.4 has no colour-scheme hint; a dark desktop shows as a dark window palette.
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    // A window of lightness 40 under text of 230 is dark; equal values count as light.
    return window.lightness() < text.lightness() ? Appearance::dark : Appearance::light;
}

// Scales a 0 to 255 component to the 0 to 1 that fromRgbF takes, so 51 gives 0.2; values outside
// the range are clamped.
double unit(double component) { return std::clamp(component / 255.0, 0.0, 1.0); }

}  // namespace

WindowAppearance* WindowAppearance::create(QQmlEngine* engine, QJSEngine*) {
    return providedSingleton<WindowAppearance>(engine);
}

WindowAppearance::WindowAppearance(QObject* parent) : QObject(parent), forced_(fromEnvironment()) {
    if (qApp) qApp->installEventFilter(this);
    // appearance_ starts as light, so only a dark start changes it here.
    update();
}

QColor WindowAppearance::resolve(const DynamicColor& color) const {
    const Color c = color.resolved(appearance_);
    return QColor::fromRgbF(static_cast<float>(unit(c.red)), static_cast<float>(unit(c.green)),
                            static_cast<float>(unit(c.blue)), static_cast<float>(std::clamp(c.alpha, 0.0, 1.0)));
}

QColor WindowAppearance::accent() const { return resolve(palette::systemBlue); }
QColor WindowAppearance::destructive() const { return resolve(kDestructive); }
QColor WindowAppearance::secondaryText() const { return resolve(kSecondaryText); }
QColor WindowAppearance::tertiaryText() const { return resolve(palette::tertiaryLabel); }
QColor WindowAppearance::sectionBackground() const { return resolve(kSectionBackground); }
QColor WindowAppearance::separator() const { return resolve(kSeparator); }
QColor WindowAppearance::searchBackground() const { return resolve(kSearchBackground); }
QColor WindowAppearance::overlayBox() const { return resolve(kOverlayBox); }
QColor WindowAppearance::pageGlow() const { return resolve(kPageGlow); }
QColor WindowAppearance::keypadBackground() const { return resolve(kKeypadBackground); }
QColor WindowAppearance::keypadDigitKey() const { return resolve(kKeypadDigitKey); }
QColor WindowAppearance::keypadOtherKey() const { return resolve(kKeypadOtherKey); }
QColor WindowAppearance::keypadSignKey() const { return resolve(kKeypadSignKey); }
QColor WindowAppearance::modalVeil() const { return resolve(kModalVeil); }

// An empty value lifts the pin, and update() then goes by the system palette at once.
void WindowAppearance::setForced(std::optional<Appearance> appearance) {
    forced_ = appearance;
    update();
}

bool WindowAppearance::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object sees the events of other objects too, hence the test of
    // the receiver.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) update();
    // The base filter returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

void WindowAppearance::update() {
    const Appearance next = forced_ ? *forced_ : fromSystemPalette();
    if (next == appearance_) return;
    appearance_ = next;
    emit changed();
}

}  // namespace purso::ui
