// settings: the settings screen's preferences by name, read and stored as the screen does.
#include <fmt/core.h>
#include <fmt/format.h>
#include <unicode/locid.h>

#include <algorithm>
#include <array>
#include <memory>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "entry/IcuAmountStringFormatter.h"
#include "platform/JsonFileUserDefaults.h"
#include "settings/UserDefaultsSettingsStorage.h"
#include "text/LocalizedText.h"

namespace purso::cli {

namespace {

using Item = SettingsScreen::Item;

// A setting of the screen: its name (the screen's title key) and the values a tap on its row
// moves through, in that order. A value's name is also the key of the text the screen shows for
// it, except for the amount format, whose row shows a sample amount.
struct Setting {
    Item item;
    std::string_view name;
    std::vector<std::string_view> values;
};

const std::array<Setting, 6> kSettings = {{
    {Item::quickInput, "quickInput", {"yes", "no"}},
    {Item::dateInput, "dateInput", {"datePicker", "calendar"}},
    {Item::periodInput, "periodInput", {"datePicker", "calendar"}},
    {Item::noteFontSize, "noteFontSize", {"small", "medium", "big"}},
    {Item::amountFormat, "amountFormat", {"plain", "currency"}},
    {Item::shakeToClear, "shakeToClear", {"yes", "no"}},
}};

std::string_view dateInputName(DateInputType type) {
    return type == DateInputType::calendar ? "calendar" : "datePicker";
}

// The setting's value as the screen reads it now.
std::string_view currentValue(Item item, const UserDefaultsSettingsStorage& settings) {
    switch (item) {
        case Item::quickInput: return settings.isQuickInputEnabled() ? "yes" : "no";
        case Item::dateInput: return dateInputName(settings.recordDateInputType());
        case Item::periodInput: return dateInputName(settings.periodDateInputType());
        case Item::noteFontSize: {
            const int size = settings.noteFontSize();
            return size == 0 ? "small" : size == 2 ? "big" : "medium";
        }
        case Item::amountFormat: return settings.isCurrencyAmountFormat() ? "currency" : "plain";
        case Item::shakeToClear: return settings.isShakeToClearEnabled() ? "yes" : "no";
    }
    return {};
}

// What the screen's row says for the value.
std::string screenText(const Setting& setting, std::string_view value) {
    if (setting.item == Item::amountFormat)
        return IcuAmountStringFormatter().amountText(12345, value == "currency", icu::Locale::getDefault());
    return localizedText("Settings", value);
}

std::string names() {
    std::vector<std::string_view> all;
    for (const auto& setting : kSettings) all.push_back(setting.name);
    return fmt::format("{}", fmt::join(all, ", "));
}

Parsed<const Setting*> findSetting(std::string_view name) {
    const auto found = std::find_if(kSettings.begin(), kSettings.end(),
                                    [&](const Setting& setting) { return setting.name == name; });
    if (found == kSettings.end())
        return std::unexpected(fmt::format("unknown setting '{}': use one of {}", name, names()));
    return &*found;
}

Parsed<std::string_view> checkedValue(const Setting& setting, std::string_view value) {
    const auto found = std::find(setting.values.begin(), setting.values.end(), value);
    if (found == setting.values.end())
        return std::unexpected(fmt::format("{} cannot be '{}': use one of {}", setting.name, value,
                                           fmt::join(setting.values, ", ")));
    return *found;
}

nlohmann::json settingJson(const Setting& setting, std::string_view value) {
    return {{"name", setting.name},
            {"value", value},
            {"title", localizedText("Settings", setting.name)},
            {"text", screenText(setting, value)}};
}

std::string settingLine(const Setting& setting, std::string_view value) {
    return fmt::format("{:<13} {:<11} {}: {}\n", setting.name, value, localizedText("Settings", setting.name),
                       screenText(setting, value));
}

int show(const Session& session, const UserDefaultsSettingsStorage& settings, const Setting* only) {
    if (session.json) {
        if (only) {
            printJson(settingJson(*only, currentValue(only->item, settings)));
            return 0;
        }
        auto all = nlohmann::json::array();
        for (const auto& setting : kSettings) all.push_back(settingJson(setting, currentValue(setting.item, settings)));
        printJson(all);
        return 0;
    }
    std::string text;
    for (const auto& setting : kSettings)
        if (!only || only == &setting) text += settingLine(setting, currentValue(setting.item, settings));
    fmt::print("{}", text);
    return 0;
}

// Stores the value by the screen's own change, one tap at a time, so the command writes exactly
// what the screen would; a value already set writes nothing.
int store(Session& session, const Setting& setting, std::string_view value) {
    auto& dependencies = session.context().dependencies();
    auto& settings = dependencies.settingsStorage();
    for (std::size_t tap = 0; tap < setting.values.size() && currentValue(setting.item, settings) != value; ++tap)
        settings.toggleSetting(setting.item);

    // The settings store keeps a change it could not write for the rest of the process (it has
    // said why on stderr); a command ends with the process, so it asks the file itself.
    auto file = std::make_shared<JsonFileUserDefaults>(dependencies.dataFolder());
    const UserDefaultsSettingsStorage stored(file);
    if (currentValue(setting.item, stored) != value)
        return fail(kFailure, fmt::format("{} could not be stored in {}", setting.name, file->filePath().string()));

    if (session.json) {
        printJson(settingJson(setting, value));
        return 0;
    }
    fmt::print("{}", settingLine(setting, value));
    return 0;
}

}  // namespace

std::string settingsHelpFooter() {
    std::string text = "Settings and their values, in the order a tap on the screen's row moves through them:";
    for (const auto& setting : kSettings)
        text += fmt::format("\n  {:<13} {}", setting.name, fmt::join(setting.values, ", "));
    return text;
}

int settingsCommand(Session& session, const SettingsArguments& arguments) {
    // Every argument is checked before the data folder is opened.
    const Setting* setting = nullptr;
    if (arguments.name) {
        const auto found = findSetting(*arguments.name);
        if (!found) return fail(kUsageError, found.error());
        setting = *found;
    }
    if (arguments.value) {
        if (!setting) return fail(kUsageError, "a value needs a setting's name");
        const auto value = checkedValue(*setting, *arguments.value);
        if (!value) return fail(kUsageError, value.error());
        return store(session, *setting, *value);
    }
    return show(session, session.context().dependencies().settingsStorage(), setting);
}

}  // namespace purso::cli
