#include "protection/screens/PasswordSettingDataSource.h"

#include "text/LocalizedText.h"

namespace purso {

PasswordSettingDataSource::PasswordSettingDataSource(bool isPinSet) : isPinSet(isPinSet) {
    sections = {{std::nullopt, {PasswordSettingItem::password}}};
    cellConfigurator = [isPinSet](PasswordSettingItem) {
        Cell cell;
        cell.title = localizedText("Settings", "password");
        cell.valueText = localizedText("Settings", isPinSet ? "on" : "off");
        return cell;
    };
}

}  // namespace purso
