#include "entry/ActualFormatAmountStringFormatterFactory.h"

#include "entry/IcuActualFormatAmountStringFormatter.h"
#include "entry/IcuAmountStringFormatter.h"
#include "settings/UserDefaultsSettingsStorage.h"

namespace purso {

std::unique_ptr<ActualFormatAmountStringFormatter> ActualFormatAmountStringFormatterFactory::make() const {
    return std::make_unique<IcuActualFormatAmountStringFormatter>(
        std::make_shared<UserDefaultsSettingsStorage>(userDefaults_),
        std::make_shared<IcuAmountStringFormatter>());
}

}  // namespace purso
