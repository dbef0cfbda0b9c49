#pragma once

#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "kit/NavigationController.h"
#include "ui/ScreenObject.h"

namespace purso::ui {

// A navigation stack: its screens bottom to top, and the back button's pop.
class NavigationScreenObject final : public purso::ui::ScreenObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen objects come from the screen registry")
    Q_PROPERTY(QList<QObject*> stack READ stack NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(bool lastChangeAnimated READ lastChangeAnimated NOTIFY stackChanged)

public:
    NavigationScreenObject(std::shared_ptr<NavigationController> stack, ScreenRegistry& registry);

    QList<QObject*> stack() const;
    int depth() const { return static_cast<int>(stack_.size()); }
    bool lastChangeAnimated() const { return lastChangeAnimated_; }

    Q_INVOKABLE void popViewController();

    void refresh() override;

signals:
    void stackChanged();

protected:
    void screenChanged(const ScreenChange& change) override;
    bool readHidesTabBar(ViewController& controller) const override;

private:
    QList<QPointer<QObject>> stack_;
    bool lastChangeAnimated_ = false;
};

}  // namespace purso::ui
