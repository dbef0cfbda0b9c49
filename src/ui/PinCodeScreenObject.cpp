#include "ui/PinCodeScreenObject.h"

#include "layout/PinCodeKeypadLayout.h"
#include "ui/SymbolIcons.h"

namespace purso::ui {

namespace {

QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

QVariantMap keyMap(const PinCodeKey& key) {
    QString kind;
    switch (key.kind) {
        case PinCodeKey::Kind::none: kind = QStringLiteral("none"); break;
        case PinCodeKey::Kind::text: kind = QStringLiteral("text"); break;
        case PinCodeKey::Kind::backspace: kind = QStringLiteral("backspace"); break;
        case PinCodeKey::Kind::image: kind = QStringLiteral("image"); break;
    }
    const QString icon = key.kind == PinCodeKey::Kind::backspace ? iconForSymbol("delete.backward")
                                                                 : iconForSymbol(key.imageName);
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("text"), text(key.text)},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("name"), text(key.accessibleName)},
            {QStringLiteral("enabled"), key.enabled}};
}

QVariantMap rectMap(const LayoutRect& rect) {
    return {{QStringLiteral("x"), rect.x},
            {QStringLiteral("y"), rect.y},
            {QStringLiteral("width"), rect.width},
            {QStringLiteral("height"), rect.height}};
}

}  // namespace

PinCodeScreenObject::PinCodeScreenObject(std::shared_ptr<PinCodeViewController> screen, ScreenRegistry& registry)
    : ScreenObject(std::move(screen), registry) {}

QVariantList PinCodeScreenObject::keyFrames(double width, double height) const {
    QVariantList frames;
    if (width <= 0 || height <= 0) return frames;
    const auto rects = PinCodeViewController::keyFrames({width, height});
    const auto keys = PinCodeKeypadLayout::keys();
    for (std::size_t i = 0; i < rects.size() && i < keys.size(); ++i) {
        auto frame = rectMap(rects[i]);
        using Kind = PinCodeKeypadLayout::KeyKind;
        frame[QStringLiteral("kind")] = keys[i].kind == Kind::digit        ? QStringLiteral("digit")
                                        : keys[i].kind == Kind::bottomLeft ? QStringLiteral("bottomLeft")
                                                                           : QStringLiteral("bottomRight");
        frame[QStringLiteral("digit")] = keys[i].digit;
        frames.push_back(frame);
    }
    return frames;
}

QVariantList PinCodeScreenObject::dotFrames(double width, double height) const {
    QVariantList frames;
    auto* screen = dynamic_cast<PinCodeViewController*>(controller());
    if (!screen || width <= 0 || height <= 0) return frames;
    for (const auto& rect : screen->dotFrames({width, height})) frames.push_back(rectMap(rect));
    return frames;
}

void PinCodeScreenObject::tapDigit(int digit) {
    postTo<PinCodeViewController>([digit](PinCodeViewController& screen) { screen.tapDigit(digit); });
}

void PinCodeScreenObject::tapBackspace() {
    postTo<PinCodeViewController>([](PinCodeViewController& screen) { screen.tapBackspace(); });
}

void PinCodeScreenObject::tapBottomLeftKey() {
    postTo<PinCodeViewController>([](PinCodeViewController& screen) { screen.tapBottomLeftKey(); });
}

void PinCodeScreenObject::tapBottomRightKey() {
    postTo<PinCodeViewController>([](PinCodeViewController& screen) { screen.tapBottomRightKey(); });
}

void PinCodeScreenObject::refresh() {
    ScreenObject::refresh();
    auto* screen = dynamic_cast<PinCodeViewController*>(controller());
    if (!screen) return;
    const auto left = keyMap(screen->bottomLeftKey());
    const auto right = keyMap(screen->bottomRightKey());
    const auto status = text(screen->statusText());
    if (dotCount_ == screen->dotCount() && filledDotCount_ == screen->filledDotCount() &&
        keypadEnabled_ == screen->isKeypadEnabled() && rejectedEntryCount_ == screen->rejectedEntryCount() &&
        bottomLeftKey_ == left && bottomRightKey_ == right && statusText_ == status)
        return;
    statusText_ = status;
    dotCount_ = screen->dotCount();
    filledDotCount_ = screen->filledDotCount();
    keypadEnabled_ = screen->isKeypadEnabled();
    rejectedEntryCount_ = screen->rejectedEntryCount();
    bottomLeftKey_ = left;
    bottomRightKey_ = right;
    emit inputChanged();
}

}  // namespace purso::ui
