#pragma once

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "protection/screens/PinCodeViewController.h"
#include "ui/ScreenObject.h"

namespace purso::ui {

// The PIN screen: its dots, its keypad and the two corner keys, where the keys and dots sit for
// a given size, and a count of refused entries that the view shakes the dots at.
class PinCodeScreenObject final : public purso::ui::ScreenObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen objects come from the screen registry")
    Q_PROPERTY(int dotCount READ dotCount NOTIFY inputChanged)
    Q_PROPERTY(int filledDotCount READ filledDotCount NOTIFY inputChanged)
    Q_PROPERTY(bool keypadEnabled READ keypadEnabled NOTIFY inputChanged)
    Q_PROPERTY(int rejectedEntryCount READ rejectedEntryCount NOTIFY inputChanged)
    // A line under the dots: why the PIN cannot be read, or the countdown of the wait after wrong
    // PINs; empty otherwise.
    Q_PROPERTY(QString statusText READ statusText NOTIFY inputChanged)
    // Each corner key as a map: kind ("none", "text", "backspace", "image"), text, icon (a theme
    // icon name), name (for the accessibility bus) and enabled.
    Q_PROPERTY(QVariantMap bottomLeftKey READ bottomLeftKey NOTIFY inputChanged)
    Q_PROPERTY(QVariantMap bottomRightKey READ bottomRightKey NOTIFY inputChanged)

public:
    PinCodeScreenObject(std::shared_ptr<PinCodeViewController> screen, ScreenRegistry& registry);

    int dotCount() const { return dotCount_; }
    int filledDotCount() const { return filledDotCount_; }
    bool keypadEnabled() const { return keypadEnabled_; }
    int rejectedEntryCount() const { return rejectedEntryCount_; }
    QString statusText() const { return statusText_; }
    QVariantMap bottomLeftKey() const { return bottomLeftKey_; }
    QVariantMap bottomRightKey() const { return bottomRightKey_; }

    // The keys' places in a keypad of the given size, as maps {kind: "digit" | "bottomLeft" |
    // "bottomRight", digit, x, y, width, height}, top to bottom and left to right.
    Q_INVOKABLE QVariantList keyFrames(double width, double height) const;
    // The dots' places ({x, y, width, height}) in a row of the given size.
    Q_INVOKABLE QVariantList dotFrames(double width, double height) const;

    Q_INVOKABLE void tapDigit(int digit);
    Q_INVOKABLE void tapBackspace();
    Q_INVOKABLE void tapBottomLeftKey();
    Q_INVOKABLE void tapBottomRightKey();

    void refresh() override;

signals:
    void inputChanged();

private:
    int dotCount_ = 0;
    int filledDotCount_ = 0;
    bool keypadEnabled_ = false;
    int rejectedEntryCount_ = 0;
    QString statusText_;
    QVariantMap bottomLeftKey_;
    QVariantMap bottomRightKey_;
};

}  // namespace purso::ui
