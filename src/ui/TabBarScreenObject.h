#pragma once

#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "kit/TabBarController.h"
#include "ui/ScreenObject.h"

namespace purso::ui {

// The tab bar: its screens in order (each with its tab item) and the selected one.
class TabBarScreenObject final : public purso::ui::ScreenObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen objects come from the screen registry")
    Q_PROPERTY(QList<QObject*> tabs READ tabs NOTIFY tabsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    TabBarScreenObject(std::shared_ptr<TabBarController> tabs, ScreenRegistry& registry);

    QList<QObject*> tabs() const;
    int selectedIndex() const { return selectedIndex_; }

    Q_INVOKABLE void select(int index);

    void refresh() override;

signals:
    void tabsChanged();
    void selectedIndexChanged();

private:
    QList<QPointer<QObject>> tabs_;
    int selectedIndex_ = 0;
};

}  // namespace purso::ui
