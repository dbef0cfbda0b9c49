#include "ui/TabBarScreenObject.h"

#include "ui/ScreenRegistry.h"

namespace purso::ui {

TabBarScreenObject::TabBarScreenObject(std::shared_ptr<TabBarController> tabs, ScreenRegistry& registry)
    : ScreenObject(std::move(tabs), registry) {}

QList<QObject*> TabBarScreenObject::tabs() const {
    QList<QObject*> screens;
    for (const auto& screen : tabs_)
        if (screen) screens.push_back(screen.data());
    return screens;
}

void TabBarScreenObject::select(int index) {
    postTo<TabBarController>([index](TabBarController& tabs) { tabs.setSelectedIndex(index); });
}

void TabBarScreenObject::refresh() {
    ScreenObject::refresh();
    auto* tabs = dynamic_cast<TabBarController*>(controller());
    if (!tabs) return;
    QList<QPointer<QObject>> screens;
    for (const auto& screen : tabs->viewControllers()) screens.push_back(registry_.objectFor(screen.get()));
    if (screens != tabs_) {
        tabs_ = std::move(screens);
        emit tabsChanged();
        registry_.scheduleSweep();
    }
    if (tabs->selectedIndex() != selectedIndex_) {
        selectedIndex_ = tabs->selectedIndex();
        emit selectedIndexChanged();
    }
}

}  // namespace purso::ui
