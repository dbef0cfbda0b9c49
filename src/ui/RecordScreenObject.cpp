#include "ui/RecordScreenObject.h"

#include <QKeySequence>
#include <QVariantMap>

#include "layout/AmountKeyboardLayout.h"
#include "layout/SlotFrameCalculator.h"
#include "text/LocalizedText.h"
#include "ui/ScreenRegistry.h"
#include "ui/SymbolIcons.h"
#include "ui/WindowAppearance.h"

namespace purso::ui {

namespace {

QString kindName(AmountKeyboardLayout::KeyKind kind) {
    using Kind = AmountKeyboardLayout::KeyKind;
    switch (kind) {
        case Kind::sign: return QStringLiteral("sign");
        case Kind::digit: return QStringLiteral("digit");
        case Kind::comma: return QStringLiteral("comma");
        case Kind::operation: return QStringLiteral("operation");
        case Kind::backspace: return QStringLiteral("backspace");
        case Kind::hide: return QStringLiteral("hide");
    }
    return {};
}

}  // namespace

RecordScreenObject::RecordScreenObject(std::shared_ptr<RecordViewController> screen, ScreenRegistry& registry)
    : TableScreenObject(std::move(screen), registry) {
    // The sign's tint follows the window between light and dark.
    connect(&registry.appearance(), &WindowAppearance::changed, this, &RecordScreenObject::refresh);
}

QVariantList RecordScreenObject::keys() const {
    QVariantList keys;
    for (const auto& key : AmountKeyboardLayout::keys()) {
        QVariantMap entry;
        entry.insert(QStringLiteral("kind"), kindName(key.kind));
        entry.insert(QStringLiteral("title"), QString::fromUtf8(key.title.data(), static_cast<qsizetype>(key.title.size())));
        entry.insert(QStringLiteral("icon"), iconForSymbol(key.image));
        keys.push_back(entry);
    }
    return keys;
}

QString RecordScreenObject::shakeToClearTitle() const { return QString::fromStdString(localizedText("Settings", "shakeToClear")); }

QString RecordScreenObject::shakeToClearShortcut() {
    const auto& portable = RecordViewController::kShakeToClearShortcut;
    return QKeySequence(QString::fromLatin1(portable.data(), static_cast<qsizetype>(portable.size())))
        .toString(QKeySequence::NativeText);
}

QVariantList RecordScreenObject::keyFrames(qreal width, qreal height) const {
    const SlotFrameCalculator calculator(AmountKeyboardLayout::configuration());
    const LayoutSize bounds{width, height};
    QVariantList frames;
    for (const auto& key : AmountKeyboardLayout::keys()) {
        const LayoutRect frame = calculator.frame(key.slot, bounds);
        frames.push_back(QRectF(frame.x, frame.y, frame.width, frame.height));
    }
    return frames;
}

void RecordScreenObject::pressKeypadKey(int index) {
    const auto keys = AmountKeyboardLayout::keys();
    if (index < 0 || static_cast<std::size_t>(index) >= keys.size()) return;
    const auto action = keypadAction(keys[static_cast<std::size_t>(index)]);
    if (!action) return;
    postTo<RecordViewController>([action = *action](RecordViewController& screen) { screen.perform(action); });
}

void RecordScreenObject::save() {
    postTo<RecordViewController>([](RecordViewController& screen) { screen.saveEntry(); });
}

void RecordScreenObject::shakeToClear() {
    postTo<RecordViewController>([](RecordViewController& screen) { screen.motionEnded(); });
}

void RecordScreenObject::refresh() {
    TableScreenObject::refresh();
    auto* screen = record();
    if (!screen) return;
    const bool shown = screen->isKeyboardOnScreen();
    const auto style = screen->signKeyStyle();
    const bool positive = style == ChangeSignButtonStyle::forSign(AmountState::Sign::positive);
    const QColor tint = registry_.appearance().resolve(style.tint);
    const bool shake = screen->isShakeToClearAvailable();
    if (shown == keyboardOnScreen_ && positive == signPositive_ && tint == signTint_ && shake == shakeToClearAvailable_)
        return;
    keyboardOnScreen_ = shown;
    signPositive_ = positive;
    signTint_ = tint;
    shakeToClearAvailable_ = shake;
    emit entryChanged();
}

}  // namespace purso::ui
