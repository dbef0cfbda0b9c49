#include "settings/screens/SettingsViewController.h"

#include "text/LocalizedText.h"

namespace purso {

SettingsViewController::SettingsViewController(std::shared_ptr<const AmountStringFormatter> formatter)
    : formatter(std::move(formatter)) {
    setTitle(localizedText("OthersFlow", "additionalSettings"));
    setHidesBottomBarWhenPushed(true);
}

SettingsDataSource* SettingsViewController::list() const {
    if (!list_ && dataSource)
        list_ = std::make_shared<SettingsDataSource>(SettingsValues::read(*dataSource), formatter);
    return list_.get();
}

void SettingsViewController::reloadData() {
    if (!dataSource) return;
    if (list_)
        list_->values = SettingsValues::read(*dataSource);
    else
        list();
    notify(ScreenChange::Kind::reloadData);
}

void SettingsViewController::viewWillAppear(bool /*animated*/) {
    reloadData();
}

void SettingsViewController::didSelectRow(IndexPath indexPath) {
    auto* rows = list();
    if (!rows || isCoveredByPresentation()) return;
    const auto item = rows->item(indexPath);
    if (!item) return;
    auto keepAlive = shared_from_this();
    if (delegate) delegate->toggleSetting(*item);
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, false});
    if (dataSource) rows->values.read(*item, *dataSource);
    // Only this row: a reload that names its rows redraws just them.
    notify(ScreenChange{ScreenChange::Kind::reloadData, {indexPath}, {}, true});
}

}  // namespace purso
