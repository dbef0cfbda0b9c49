// The settings screen on a shown stack, over the real settings storage in a settings file of a
// temporary folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "entry/IcuAmountStringFormatter.h"
#include "kit/KitFixture.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "platform/JsonFileUserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/UserDefaultsSettingsStorage.h"
#include "settings/screens/SettingsViewController.h"
#include "support/TempFolder.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Item = SettingsScreen::Item;
using Kind = ScreenChange::Kind;

// What the main controller answers for this screen: the settings storage, and a log of the
// changes asked for.
class SettingsServices final : public SettingsScreen::DataSource, public SettingsScreen::Delegate {
public:
    explicit SettingsServices(UserDefaultsSettingsStorage& settings) : settings_(settings) {}

    bool isQuickInputEnabled() const override { return settings_.isQuickInputEnabled(); }
    bool isShakeToClearEnabled() const override { return settings_.isShakeToClearEnabled(); }
    DateInputType recordDateInputType() const override { return settings_.recordDateInputType(); }
    DateInputType periodDateInputType() const override { return settings_.periodDateInputType(); }
    int noteFontSize() const override { return settings_.noteFontSize(); }
    bool isCurrencyAmountFormat() const override { return settings_.isCurrencyAmountFormat(); }
    void toggleSetting(Item item) override {
        toggled.push_back(item);
        settings_.toggleSetting(item);
    }

    std::vector<Item> toggled;

private:
    UserDefaultsSettingsStorage& settings_;
};

const std::string kCurrencySample = "12.345,00\u00A0\u20AC";  // in de_DE

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("de_DE"), status);
        setCurrentLanguage("en");
        screen->dataSource = &services;
        screen->delegate = &services;
        stack->setViewControllers({std::make_shared<TableViewController>(), screen}, false);
        window.setRootViewController(stack);
        window.makeKeyAndVisible();
    }
    void TearDown() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(savedLocale_, status);
    }

    // The rows as "title: value", section by section.
    std::vector<std::vector<std::string>> rows() const {
        std::vector<std::vector<std::string>> out;
        const auto* table = screen->tableDataSource();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            auto& texts = out.emplace_back();
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                const Cell cell = table->cell({section, row});
                texts.push_back(cell.title + ": " + cell.valueText.value_or("?"));
            }
        }
        return out;
    }
    std::string value(IndexPath at) const { return screen->tableDataSource()->cell(at).valueText.value_or("?"); }

    // What a screen over another reader of the same settings file would show for an item.
    std::string storedValue(Item item) const {
        UserDefaultsSettingsStorage fileSettings(std::make_shared<JsonFileUserDefaults>(folder.path()));
        SettingsServices fileServices(fileSettings);
        return SettingsDataSource(SettingsValues::read(fileServices), screen->formatter).valueText(item);
    }

    TempFolder folder;
    std::shared_ptr<JsonFileUserDefaults> defaults = std::make_shared<JsonFileUserDefaults>(folder.path());
    UserDefaultsSettingsStorage settings{defaults};
    SettingsServices services{settings};
    std::shared_ptr<SettingsViewController> screen =
        std::make_shared<SettingsViewController>(std::make_shared<IcuAmountStringFormatter>());
    std::shared_ptr<NavigationController> stack = std::make_shared<NavigationController>();
    Window window;

private:
    icu::Locale savedLocale_ = icu::Locale::getDefault();
};

const std::vector<std::vector<std::string>> kFreshInstallation = {
    {"Quick input: Yes"},
    {"Entry date input: Date wheels", "Period date input: Date wheels"},
    {"Note text size: Medium"},
    {"Amount format: 12 345"},
    {"Shake to clear: No"},
};

TEST_F(SettingsScreenTest, AFreshInstallationShowsTheDefaultsInFiveUntitledSections) {
    EXPECT_EQ(screen->title(), "Settings");
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(rows(), kFreshInstallation);
    const auto* table = screen->tableDataSource();
    for (int section = 0; section < table->numberOfSections(); ++section) {
        EXPECT_EQ(table->titleForHeader(section), std::nullopt);
        for (int row = 0; row < table->numberOfRows(section); ++row) {
            const Cell cell = table->cell({section, row});
            EXPECT_TRUE(cell.titleFont.bold);
            EXPECT_EQ(cell.valueColor, palette::systemBlue);
            EXPECT_TRUE(cell.selectable);
        }
    }
    // Showing the settings writes nothing.
    EXPECT_FALSE(std::filesystem::exists(defaults->filePath()));
}

TEST_F(SettingsScreenTest, EachTapStoresTheRowsNextValueAndShowsIt) {
    struct Case {
        const char* what;
        IndexPath row;
        Item item;
        std::optional<std::pair<std::string_view, std::int64_t>> storedBefore;
        std::vector<std::string> afterEachTap;  // the last one is the value before the first tap
    };
    const Case cases[] = {
        {"quick input", {0, 0}, Item::quickInput, std::nullopt, {"No", "Yes"}},
        {"entry dates", {1, 0}, Item::dateInput, std::nullopt, {"Calendar", "Date wheels"}},
        {"period dates", {1, 1}, Item::periodInput, std::nullopt, {"Calendar", "Date wheels"}},
        {"note size", {2, 0}, Item::noteFontSize, std::nullopt, {"Large", "Small", "Medium"}},
        {"note size stored as 7", {2, 0}, Item::noteFontSize, std::pair{settingsKeys::kKeyNoteFontSize, 7},
         {"Large", "Small", "Medium"}},
        {"amount format", {3, 0}, Item::amountFormat, std::nullopt, {kCurrencySample, "12 345"}},
        {"amount format stored as 5", {3, 0}, Item::amountFormat, std::pair{settingsKeys::kKeySumFormatStyle, 5},
         {kCurrencySample, "12 345"}},
        {"shake to clear", {4, 0}, Item::shakeToClear, std::nullopt, {"Yes", "No"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.storedBefore) {
            ASSERT_TRUE(defaults->set(c.storedBefore->first, c.storedBefore->second));
        }
        screen->reloadData();
        ASSERT_EQ(rows(), kFreshInstallation);
        services.toggled.clear();

        std::vector<std::string> shown, stored;
        for (std::size_t tap = 0; tap < c.afterEachTap.size(); ++tap) {
            screen->didSelectRow(c.row);
            shown.push_back(value(c.row));
            stored.push_back(storedValue(c.item));
        }
        EXPECT_EQ(shown, c.afterEachTap);
        EXPECT_EQ(stored, c.afterEachTap);
        EXPECT_EQ(services.toggled, std::vector<Item>(c.afterEachTap.size(), c.item));
        EXPECT_EQ(rows(), kFreshInstallation) << "a full cycle comes back, the other rows never moved";
    }
}

TEST_F(SettingsScreenTest, ATapDeselectsAndReloadsOnlyItsRow) {
    ChangeLog changes;
    screen->setObserver(changes.observer());
    // Another program (a command line) changes a setting while the screen shows.
    UserDefaultsSettingsStorage(std::make_shared<JsonFileUserDefaults>(folder.path()))
        .toggleSetting(Item::quickInput);

    screen->didSelectRow({2, 0});
    EXPECT_THAT(changes.changes, ElementsAre(ScreenChange{Kind::deselectRow, {{2, 0}}, {}, false},
                                             ScreenChange{Kind::reloadData, {{2, 0}}, {}, true}));
    EXPECT_EQ(value({2, 0}), "Large");
    EXPECT_EQ(value({0, 0}), "Yes") << "only the tapped row was read again";

    // Coming back to the screen reads every setting.
    stack->pushViewController(std::make_shared<TableViewController>(), false);
    stack->popViewController(false);
    EXPECT_EQ(value({0, 0}), "No");
}

TEST_F(SettingsScreenTest, TapsOnNoRowOrUnderAPresentationChangeNothing) {
    ChangeLog changes;
    screen->setObserver(changes.observer());
    screen->didSelectRow({5, 0});
    screen->didSelectRow({1, 2});
    screen->present(std::make_shared<AlertController>("title", "message"), false);
    changes.changes.clear();
    screen->didSelectRow({0, 0});

    EXPECT_THAT(services.toggled, IsEmpty());
    EXPECT_THAT(changes.changes, IsEmpty());
    EXPECT_EQ(rows(), kFreshInstallation);
}

}  // namespace
}  // namespace purso::testing
