// purso-cli settings: the settings screen's preferences by name, read and stored in the settings
// file the window uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/CliRunner.h"

namespace purso::testing {
namespace {

using nlohmann::json;

class SettingsCliTest : public ::testing::Test {
protected:
    std::filesystem::path settingsFile() const { return cli.root() / "data" / "settings.json"; }
    json storedSettings() const {
        std::ifstream file(settingsFile());
        return json::parse(file);
    }

    CliRunner cli;
};

TEST_F(SettingsCliTest, ListsEverySettingOfTheScreenWithItsValueAndText) {
    const std::string fresh =
        "quickInput    yes         Quick input: Yes\n"
        "dateInput     datePicker  Entry date input: Date wheels\n"
        "periodInput   datePicker  Period date input: Date wheels\n"
        "noteFontSize  medium      Note text size: Medium\n"
        "amountFormat  plain       Amount format: 12 345\n"
        "shakeToClear  no          Shake to clear: No\n";
    EXPECT_EQ(cli.ok({"settings"}).out, fresh);
    EXPECT_EQ(cli.ok({"settings", "list"}).out, fresh);
    EXPECT_EQ(cli.ok({"settings", "get", "noteFontSize"}).out, "noteFontSize  medium      Note text size: Medium\n");

    const json all = cli.ok({"--json", "settings"}).json();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[3], json({{"name", "noteFontSize"}, {"value", "medium"}, {"title", "Note text size"},
                            {"text", "Medium"}}));
    EXPECT_EQ(cli.ok({"--json", "settings", "get", "amountFormat"}).json(),
              json({{"name", "amountFormat"}, {"value", "plain"}, {"title", "Amount format"}, {"text", "12 345"}}));
    cli.ok({"settings", "set", "quickInput", "yes"});
    EXPECT_FALSE(std::filesystem::exists(settingsFile())) << "reading, or setting the value it has, writes nothing";
}

TEST_F(SettingsCliTest, SetStoresWhatTheScreensTapsWouldStore) {
    const struct {
        const char* name;
        const char* value;
        const char* key;
        json stored;
    } cases[] = {
        {"quickInput", "no", "kKeyQuickInputDisabled", true},
        {"dateInput", "calendar", "kKeyOldDatePicker", false},
        {"periodInput", "calendar", "kKeyOldDatePickerInPeriod", false},
        {"noteFontSize", "big", "kKeyNoteFontSize", 2},
        {"noteFontSize", "small", "kKeyNoteFontSize", 0},
        {"amountFormat", "currency", "kKeySumFormatStyle", 1},
        {"shakeToClear", "yes", "kKeyShakeToClear", true},
        {"amountFormat", "plain", "kKeySumFormatStyle", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        const json shown = cli.ok({"--json", "settings", "set", c.name, c.value}).json();
        EXPECT_EQ(shown["name"], c.name);
        EXPECT_EQ(shown["value"], c.value);
        EXPECT_EQ(storedSettings()[c.key], c.stored);
        EXPECT_EQ(cli.ok({"--json", "settings", "get", c.name}).json()["value"], c.value);
    }
    std::vector<std::string> values;
    for (const auto& setting : cli.ok({"--json", "settings"}).json()) values.push_back(setting["value"]);
    EXPECT_EQ(values, (std::vector<std::string>{"no", "calendar", "calendar", "small", "plain", "yes"}));
    EXPECT_EQ(cli.ok({"settings", "set", "shakeToClear", "no"}).out, "shakeToClear  no          Shake to clear: No\n");

    // A stored value outside the screen's range reads as the screen reads it, and a set moves on from there.
    std::ofstream(settingsFile()) << R"({"kKeyNoteFontSize": 7})";
    EXPECT_EQ(cli.ok({"--json", "settings", "get", "noteFontSize"}).json()["value"], "medium");
    cli.ok({"settings", "set", "noteFontSize", "big"});
    EXPECT_EQ(storedSettings()["kKeyNoteFontSize"], 2);
}

TEST_F(SettingsCliTest, ValuesTheScreenCannotProduceAreRefusedAndNothingIsStored) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"settings", "set", "noteFontSize", "huge"}, "noteFontSize cannot be 'huge': use one of small, medium, big"},
        {{"settings", "set", "noteFontSize", "2"}, "noteFontSize cannot be '2'"},
        {{"settings", "set", "amountFormat", "1"}, "amountFormat cannot be '1': use one of plain, currency"},
        {{"settings", "set", "quickInput", "true"}, "quickInput cannot be 'true': use one of yes, no"},
        {{"settings", "set", "dateInput", "Calendar"}, "dateInput cannot be 'Calendar'"},
        {{"settings", "set", "quickinput", "no"}, "unknown setting 'quickinput': use one of quickInput, dateInput"},
        {{"settings", "get", "kKeyNoteFontSize"}, "unknown setting 'kKeyNoteFontSize'"},
        {{"settings", "set", "noteFontSize"}, "VALUE is required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto result = cli.run(c.args);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    EXPECT_FALSE(std::filesystem::exists(cli.store())) << "a refused command never opens the journal";
}

TEST_F(SettingsCliTest, ASettingThatCouldNotBeWrittenIsAFailure) {
    cli.ok({"settings", "set", "noteFontSize", "big"});
    // The settings file's lock cannot be taken, so no change reaches the file.
    const auto lock = cli.root() / "data" / "settings.json.lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);
    const auto result = cli.run({"--json", "settings", "set", "shakeToClear", "yes"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("shakeToClear could not be stored in"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(storedSettings(), json({{"kKeyNoteFontSize", 2}}));
}

}  // namespace
}  // namespace purso::testing
