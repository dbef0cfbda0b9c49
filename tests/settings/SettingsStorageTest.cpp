#include <gtest/gtest.h>

#include "platform/JsonFileUserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/UserDefaultsSettingsStorage.h"
#include "support/InMemoryUserDefaults.h"
#include "support/TempFolder.h"

namespace purso {
namespace {

using Item = SettingsScreen::Item;

class SettingsStorage : public ::testing::Test {
protected:
    std::shared_ptr<testing::InMemoryUserDefaults> defaults =
        std::make_shared<testing::InMemoryUserDefaults>();
    UserDefaultsSettingsStorage settings{defaults};
};

TEST(SettingsStorageFreshInstall, ReadsTheDefaultsAndWritesNothing) {
    testing::TempFolder folder;
    auto defaults = std::make_shared<JsonFileUserDefaults>(folder.path());
    const UserDefaultsSettingsStorage settings(defaults);

    EXPECT_FALSE(settings.isCurrencyAmountFormat());
    EXPECT_TRUE(settings.isQuickInputEnabled());
    EXPECT_FALSE(settings.isShakeToClearEnabled());
    EXPECT_EQ(settings.recordDateInputType(), DateInputType::standardPicker);
    EXPECT_EQ(settings.periodDateInputType(), DateInputType::standardPicker);
    EXPECT_EQ(settings.noteFontSize(), 1);
    for (const auto purpose : {Purpose::report, Purpose::export_, Purpose::batchChanges}) {
        EXPECT_EQ(settings.storedPeriodType(purpose), PeriodType::allRecords());
        EXPECT_EQ(settings.storedCategoryNames(purpose), std::nullopt);
    }
    EXPECT_TRUE(settings.isBackupSyncEnabled());
    EXPECT_EQ(settings.autobackupFrequency(), AutoBackupFrequency::daily);
    EXPECT_EQ(settings.autobackupsCount(), 10);
    EXPECT_FALSE(std::filesystem::exists(defaults->filePath()));
}

TEST_F(SettingsStorage, PeriodTypesRoundTripUnderEachPurposesOwnKeys) {
    const PeriodType custom = PeriodType::custom({757382400, 757987199.999});
    settings.storePeriodType(custom, Purpose::report);
    settings.storePeriodType(PeriodType::period(Period::lastWeek), Purpose::export_);
    settings.storePeriodType(PeriodType::period(Period::today), Purpose::batchChanges);

    EXPECT_EQ(settings.storedPeriodType(Purpose::report), custom);
    EXPECT_EQ(settings.storedPeriodType(Purpose::export_), PeriodType::period(Period::lastWeek));
    EXPECT_EQ(settings.storedPeriodType(Purpose::batchChanges), PeriodType::period(Period::today));
    EXPECT_EQ(defaults->integer("kKeyReportPeriodType"), 9);
    EXPECT_EQ(defaults->integer("kKeyExportPeriodType"), 10);
    EXPECT_EQ(defaults->date("kKeyCustomPeriodEnd"), 757987199.999);

    // Switching to a named period or to all records leaves the old interval stored but unused.
    settings.storePeriodType(PeriodType::allRecords(), Purpose::report);
    EXPECT_EQ(defaults->integer("kKeyReportPeriodType"), 0);
    EXPECT_EQ(defaults->date("kKeyCustomPeriodStart"), 757382400);
    EXPECT_EQ(settings.storedPeriodType(Purpose::report), PeriodType::allRecords());
}

TEST_F(SettingsStorage, UnreadablePeriodTypesReadAsAllRecords) {
    struct Case {
        const char* what;
        UserDefaultsValues stored;
    };
    const Case cases[] = {
        {"custom without end",
         {{"kKeyReportPeriodType", std::int64_t{9}}, {"kKeyCustomPeriodStart", UserDefaultsDate{1}}}},
        {"custom with a number for a date",
         {{"kKeyReportPeriodType", std::int64_t{9}},
          {"kKeyCustomPeriodStart", UserDefaultsDate{1}},
          {"kKeyCustomPeriodEnd", std::int64_t{2}}}},
        {"11", {{"kKeyReportPeriodType", std::int64_t{11}}}},
        {"negative", {{"kKeyReportPeriodType", std::int64_t{-1}}}},
        {"beyond int", {{"kKeyReportPeriodType", std::int64_t{4294967297}}}},  // 2^32 + 1
        {"text", {{"kKeyReportPeriodType", std::string("5")}}},
    };
    for (const auto& c : cases) {
        for (const auto& [key, value] : c.stored) ASSERT_TRUE(defaults->set(key, value));
        EXPECT_EQ(settings.storedPeriodType(Purpose::report), PeriodType::allRecords()) << c.what;
        for (const auto& [key, value] : c.stored) ASSERT_TRUE(defaults->remove(key));
    }
}

TEST_F(SettingsStorage, TogglesFlipTheirSwitches) {
    for (const auto item : {Item::quickInput, Item::dateInput, Item::periodInput, Item::shakeToClear}) {
        settings.toggleSetting(item);
    }
    EXPECT_FALSE(settings.isQuickInputEnabled());
    EXPECT_EQ(settings.recordDateInputType(), DateInputType::calendar);
    EXPECT_EQ(settings.periodDateInputType(), DateInputType::calendar);
    EXPECT_TRUE(settings.isShakeToClearEnabled());
    EXPECT_EQ(defaults->storedValue("kKeyOldDatePicker"), UserDefaultsValue(false));

    settings.toggleSetting(Item::dateInput);
    EXPECT_EQ(settings.recordDateInputType(), DateInputType::standardPicker);
}

TEST_F(SettingsStorage, NoteSizeAndAmountFormatCycleFromAnyStoredValue) {
    for (int i = 0; i < 3; ++i) settings.toggleSetting(Item::noteFontSize);
    EXPECT_EQ(settings.noteFontSize(), 1);

    ASSERT_TRUE(defaults->set("kKeyNoteFontSize", std::int64_t{7}));
    EXPECT_EQ(settings.noteFontSize(), 1);
    settings.toggleSetting(Item::noteFontSize);
    EXPECT_EQ(defaults->integer("kKeyNoteFontSize"), 2);
    settings.toggleSetting(Item::noteFontSize);
    EXPECT_EQ(settings.noteFontSize(), 0);

    ASSERT_TRUE(defaults->set("kKeySumFormatStyle", std::int64_t{5}));
    EXPECT_FALSE(settings.isCurrencyAmountFormat());
    settings.toggleSetting(Item::amountFormat);
    EXPECT_EQ(defaults->integer("kKeySumFormatStyle"), 1);
    EXPECT_TRUE(settings.isCurrencyAmountFormat());
    settings.toggleSetting(Item::amountFormat);
    EXPECT_EQ(defaults->integer("kKeySumFormatStyle"), 0);
}

TEST_F(SettingsStorage, CategoryFilters) {
    const std::vector<std::string> names = {"Food", "Taxi"};
    settings.storeCategoryNames(names, Purpose::report);
    EXPECT_EQ(settings.storedCategoryNames(Purpose::report), names);
    EXPECT_EQ(settings.storedCategoryNames(Purpose::export_), std::nullopt);

    settings.storeCategoryNames(std::vector<std::string>{}, Purpose::export_);
    EXPECT_EQ(settings.storedCategoryNames(Purpose::export_), std::nullopt);

    settings.storeCategoryNames(std::nullopt, Purpose::report);
    EXPECT_EQ(defaults->storedValue("kKeyFilteredCategoriesNames"), std::nullopt);

    ASSERT_TRUE(defaults->set("kKeyFilteredCategoriesNames", std::string("Food")));
    EXPECT_EQ(settings.storedCategoryNames(Purpose::report), std::nullopt);

    // Batch changes have no filter: nothing is stored for them.
    settings.storeCategoryNames(names, Purpose::batchChanges);
    EXPECT_EQ(settings.storedCategoryNames(Purpose::batchChanges), std::nullopt);
    EXPECT_EQ(defaults->stored().size(), 2u);
}

TEST_F(SettingsStorage, CloudBackupSettings) {
    const AutoBackupFrequency cycle[] = {
        AutoBackupFrequency::every2Days, AutoBackupFrequency::every6Hours,
        AutoBackupFrequency::every12Hours, AutoBackupFrequency::daily};
    for (const auto expected : cycle) {
        settings.toggleBackupSetting(BackupSettingItem::autobackupFrequency);
        EXPECT_EQ(settings.autobackupFrequency(), expected);
    }

    ASSERT_TRUE(defaults->set("kKeyICloudAutoBackupFrequency", std::int64_t{17}));
    EXPECT_EQ(settings.autobackupFrequency(), AutoBackupFrequency::daily);
    settings.toggleBackupSetting(BackupSettingItem::autobackupFrequency);
    EXPECT_EQ(defaults->integer("kKeyICloudAutoBackupFrequency"), 3);

    settings.toggleBackupSetting(BackupSettingItem::syncEnabled);
    EXPECT_FALSE(settings.isBackupSyncEnabled());

    ASSERT_TRUE(defaults->set("kKeyICloudAutoBackupsCount", std::int64_t{-3}));
    EXPECT_EQ(settings.autobackupsCount(), 0);
}

}  // namespace
}  // namespace purso
