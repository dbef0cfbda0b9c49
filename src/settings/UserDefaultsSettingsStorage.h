#pragma once

#include <memory>

#include "platform/UserDefaults.h"
#include "settings/BackupSettingsStorage.h"
#include "settings/SettingsStorage.h"

namespace purso {

// Every preference and remembered choice, over the user defaults. Holds no state of its own:
// every read goes to the store. Never fails: unreadable or out-of-range values fall back
// (period type to all records, note size to medium, amount format to plain, category names to
// none), and a change that cannot be written stays in effect until the application quits.
class UserDefaultsSettingsStorage final : public AmountStringFormatGetter,
                                            public NoteFontSizeGetter,
                                            public DateInputTypeGetter,
                                            public PeriodInputSettingGetter,
                                            public RecordInputConvenienceSettingsGetter,
                                            public OtherSettingsStorage,
                                            public ReportPeriodPredicateGetter,
                                            public ReportPeriodPredicateSetter,
                                            public ReportCategoryPredicateGetter,
                                            public ReportCategoryPredicateSetter,
                                            public BackupSettingsStorage {
public:
    // Registers the storage's defaults in the store.
    explicit UserDefaultsSettingsStorage(std::shared_ptr<UserDefaults> userDefaults);

    bool isCurrencyAmountFormat() const override;
    int noteFontSize() const override;
    DateInputType recordDateInputType() const override;
    DateInputType periodDateInputType() const override;
    bool isQuickInputEnabled() const override;
    bool isShakeToClearEnabled() const override;
    void toggleSetting(SettingsScreen::Item item) override;

    PeriodType storedPeriodType(Purpose purpose) const override;
    void storePeriodType(const PeriodType& value, Purpose purpose) override;
    std::optional<std::vector<std::string>> storedCategoryNames(Purpose purpose) const override;
    void storeCategoryNames(const std::optional<std::vector<std::string>>& names, Purpose purpose) override;

    bool isBackupSyncEnabled() const override;
    AutoBackupFrequency autobackupFrequency() const override;
    std::int64_t autobackupsCount() const override;
    void toggleBackupSetting(BackupSettingItem item) override;

private:
    bool flag(std::string_view key) const;
    void toggle(std::string_view key);

    std::shared_ptr<UserDefaults> userDefaults_;
};

}  // namespace purso
