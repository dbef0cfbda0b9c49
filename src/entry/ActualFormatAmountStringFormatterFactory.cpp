#include "entry/ActualFormatAmountStringFormatterFactory.h"

#include "entry/ActualFormatAmountStringFormatterImpl.h"
#include "entry/AmountStringFormatterImplementation.h"
#include "settings/SettingsStorageImplementation.h"

namespace purso {

std::unique_ptr<ActualFormatAmountStringFormatter> ActualFormatAmountStringFormatterFactory::make() const {
    return std::make_unique<ActualFormatAmountStringFormatterImpl>(
        std::make_shared<SettingsStorageImplementation>(userDefaults_),
        std::make_shared<AmountStringFormatterImplementation>());
}

}  // namespace purso
