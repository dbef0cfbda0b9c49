#pragma once

#include <QColor>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "entry/screens/RecordViewController.h"
#include "ui/TableScreenObject.h"

namespace purso::ui {

// The entry screen: its table, and the amount keypad over the window while the screen says it
// is on screen. Keys are the keypad layout's, in its order; QML places them with keyFrames and
// reports presses by index. The shake to clear is a menu action here and a window shortcut.
class RecordScreenObject final : public purso::ui::TableScreenObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen objects come from the screen registry")
    Q_PROPERTY(bool keyboardOnScreen READ keyboardOnScreen NOTIFY entryChanged)
    Q_PROPERTY(bool signPositive READ signPositive NOTIFY entryChanged)
    Q_PROPERTY(QColor signTint READ signTint NOTIFY entryChanged)
    Q_PROPERTY(QVariantList keys READ keys CONSTANT)
    Q_PROPERTY(bool shakeToClearAvailable READ shakeToClearAvailable NOTIFY entryChanged)
    Q_PROPERTY(QString shakeToClearTitle READ shakeToClearTitle CONSTANT)
    Q_PROPERTY(QString shakeToClearShortcut READ shakeToClearShortcut CONSTANT)

public:
    RecordScreenObject(std::shared_ptr<RecordViewController> screen, ScreenRegistry& registry);

    bool keyboardOnScreen() const { return keyboardOnScreen_; }
    bool signPositive() const { return signPositive_; }
    QColor signTint() const { return signTint_; }
    // Per key: kind ("digit", "comma", "operation", "sign", "backspace", "hide"), title, icon.
    QVariantList keys() const;
    bool shakeToClearAvailable() const { return shakeToClearAvailable_; }
    QString shakeToClearTitle() const;
    // The window's shortcut for the shake, as a key sequence text.
    static QString shakeToClearShortcut();

    // Each key's rectangle in a keypad of that size.
    Q_INVOKABLE QVariantList keyFrames(qreal width, qreal height) const;
    Q_INVOKABLE void pressKeypadKey(int index);
    Q_INVOKABLE void save();
    // The menu action.
    Q_INVOKABLE void shakeToClear();

    void refresh() override;

signals:
    void entryChanged();

private:
    RecordViewController* record() const { return dynamic_cast<RecordViewController*>(controller()); }

    bool keyboardOnScreen_ = false;
    bool signPositive_ = false;
    QColor signTint_;
    bool shakeToClearAvailable_ = false;
};

}  // namespace purso::ui
