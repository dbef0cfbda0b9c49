#include "settings/UserDefaultsSettingsStorage.h"

#include <algorithm>

#include "settings/SettingsKeys.h"

namespace purso {

using namespace settingsKeys;

namespace {

// Raw value of the type key that says the start and end keys hold a custom interval.
constexpr std::int64_t kCustomPeriodTypeValue = 9;
constexpr std::int64_t kAllRecordsTypeValue = 0;
constexpr std::int64_t kCurrencyAmountFormat = 1;
constexpr int kMediumNoteFontSize = 1;

struct PeriodKeys {
    std::string_view type;
    std::string_view start;
    std::string_view end;
};

PeriodKeys periodKeys(Purpose purpose) {
    switch (purpose) {
        case Purpose::report: return {kKeyReportPeriodType, kKeyCustomPeriodStart, kKeyCustomPeriodEnd};
        case Purpose::export_:
            return {kKeyExportPeriodType, kKeyExportCustomPeriodStart, kKeyExportCustomPeriodEnd};
        case Purpose::batchChanges:
            return {kKeyBatchChangesPeriodType, kKeyBatchChangesCustomPeriodStart,
                    kKeyBatchChangesCustomPeriodEnd};
    }
    return {kKeyReportPeriodType, kKeyCustomPeriodStart, kKeyCustomPeriodEnd};
}

std::optional<std::string_view> categoryNamesKey(Purpose purpose) {
    switch (purpose) {
        case Purpose::report: return kKeyFilteredCategoriesNames;
        case Purpose::export_: return kKeyExportCategoriesNames;
        case Purpose::batchChanges: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

UserDefaultsSettingsStorage::UserDefaultsSettingsStorage(std::shared_ptr<UserDefaults> userDefaults)
    : userDefaults_(std::move(userDefaults)) {
    userDefaults_->registerDefaults({{std::string(kKeyICloudSync), true},
                                     {std::string(kKeyICloudAutoBackupFrequency), std::int64_t{2}},
                                     {std::string(kKeyICloudAutoBackupsCount), std::int64_t{10}}});
    userDefaults_->registerDefaults({{std::string(kKeyOldDatePicker), true},
                                     {std::string(kKeyNoteFontSize), std::int64_t{kMediumNoteFontSize}}});
    userDefaults_->registerDefaults({{std::string(kKeyOldDatePickerInPeriod), true}});
}

bool UserDefaultsSettingsStorage::flag(std::string_view key) const {
    return userDefaults_->boolean(key).value_or(false);
}

// A write that fails has already been reported by the store and stays in effect for this run.
void UserDefaultsSettingsStorage::toggle(std::string_view key) {
    (void)userDefaults_->set(key, !flag(key));
}

bool UserDefaultsSettingsStorage::isCurrencyAmountFormat() const {
    return userDefaults_->integer(kKeySumFormatStyle).value_or(0) == kCurrencyAmountFormat;
}

int UserDefaultsSettingsStorage::noteFontSize() const {
    const auto size = userDefaults_->integer(kKeyNoteFontSize).value_or(kMediumNoteFontSize);
    return size >= 0 && size <= 2 ? static_cast<int>(size) : kMediumNoteFontSize;
}

DateInputType UserDefaultsSettingsStorage::recordDateInputType() const {
    return flag(kKeyOldDatePicker) ? DateInputType::standardPicker : DateInputType::calendar;
}

DateInputType UserDefaultsSettingsStorage::periodDateInputType() const {
    return flag(kKeyOldDatePickerInPeriod) ? DateInputType::standardPicker : DateInputType::calendar;
}

bool UserDefaultsSettingsStorage::isQuickInputEnabled() const {
    return !flag(kKeyQuickInputDisabled);
}

bool UserDefaultsSettingsStorage::isShakeToClearEnabled() const {
    return flag(kKeyShakeToClear);
}

void UserDefaultsSettingsStorage::toggleSetting(SettingsScreen::Item item) {
    using Item = SettingsScreen::Item;
    switch (item) {
        case Item::quickInput: toggle(kKeyQuickInputDisabled); return;
        case Item::dateInput: toggle(kKeyOldDatePicker); return;
        case Item::periodInput: toggle(kKeyOldDatePickerInPeriod); return;
        case Item::shakeToClear: toggle(kKeyShakeToClear); return;
        case Item::noteFontSize:
            (void)userDefaults_->set(kKeyNoteFontSize, std::int64_t{(noteFontSize() + 1) % 3});
            return;
        case Item::amountFormat:
            (void)userDefaults_->set(kKeySumFormatStyle,
                                     isCurrencyAmountFormat() ? std::int64_t{0} : kCurrencyAmountFormat);
            return;
    }
}

PeriodType UserDefaultsSettingsStorage::storedPeriodType(Purpose purpose) const {
    const PeriodKeys keys = periodKeys(purpose);
    const auto raw = userDefaults_->integer(keys.type).value_or(kAllRecordsTypeValue);
    if (raw == kCustomPeriodTypeValue) {
        const auto start = userDefaults_->date(keys.start);
        const auto end = userDefaults_->date(keys.end);
        if (start && end) return PeriodType::custom({*start, *end});
        return PeriodType::allRecords();
    }
    // Period raw values are small; anything outside int is not a period either.
    if (raw >= 0 && raw <= 100)
        if (const auto period = periodFromRawValue(static_cast<int>(raw))) return PeriodType::period(*period);
    return PeriodType::allRecords();
}

void UserDefaultsSettingsStorage::storePeriodType(const PeriodType& value, Purpose purpose) {
    const PeriodKeys keys = periodKeys(purpose);
    if (const Period* period = value.asPeriod()) {
        (void)userDefaults_->set(keys.type, std::int64_t{rawValue(*period)});
    } else if (const Interval* interval = value.asCustom()) {
        // Type first: a crash before both dates are written reads back as all records.
        (void)userDefaults_->set(keys.type, kCustomPeriodTypeValue);
        (void)userDefaults_->set(keys.start, UserDefaultsDate{interval->start});
        (void)userDefaults_->set(keys.end, UserDefaultsDate{interval->end});
    } else {
        (void)userDefaults_->set(keys.type, kAllRecordsTypeValue);
    }
}

std::optional<std::vector<std::string>> UserDefaultsSettingsStorage::storedCategoryNames(
    Purpose purpose) const {
    const auto key = categoryNamesKey(purpose);
    if (!key) return std::nullopt;
    auto names = userDefaults_->texts(*key);
    if (!names || names->empty()) return std::nullopt;
    return names;
}

void UserDefaultsSettingsStorage::storeCategoryNames(const std::optional<std::vector<std::string>>& names,
                                                       Purpose purpose) {
    const auto key = categoryNamesKey(purpose);
    if (!key) return;
    if (names)
        (void)userDefaults_->set(*key, *names);
    else
        (void)userDefaults_->remove(*key);
}

bool UserDefaultsSettingsStorage::isBackupSyncEnabled() const {
    return flag(kKeyICloudSync);
}

AutoBackupFrequency UserDefaultsSettingsStorage::autobackupFrequency() const {
    switch (userDefaults_->integer(kKeyICloudAutoBackupFrequency).value_or(2)) {
        case 0: return AutoBackupFrequency::every6Hours;
        case 1: return AutoBackupFrequency::every12Hours;
        case 3: return AutoBackupFrequency::every2Days;
        default: return AutoBackupFrequency::daily;
    }
}

std::int64_t UserDefaultsSettingsStorage::autobackupsCount() const {
    // A negative count would make pruning arithmetic wrap; keeping none is the nearest meaning.
    return std::max<std::int64_t>(0, userDefaults_->integer(kKeyICloudAutoBackupsCount).value_or(10));
}

void UserDefaultsSettingsStorage::toggleBackupSetting(BackupSettingItem item) {
    switch (item) {
        case BackupSettingItem::syncEnabled: toggle(kKeyICloudSync); return;
        case BackupSettingItem::autobackupFrequency: {
            const auto next = (static_cast<int>(autobackupFrequency()) + 1) % 4;
            (void)userDefaults_->set(kKeyICloudAutoBackupFrequency, std::int64_t{next});
            return;
        }
    }
}

}  // namespace purso
