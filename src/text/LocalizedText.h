#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace purso {

// A value for a text that takes values: a count or a text.
using TextValue = std::variant<std::int64_t, std::string>;

// The text of (table, key) in the current language; the key itself when the pair is missing.
std::string localizedText(std::string_view table, std::string_view key);

// The text of (table, key) as an ICU message pattern filled with the values in order ({0}, {1},
// plural forms of counts), formatted for the current language.
std::string localizedFormat(std::string_view table, std::string_view key,
                            const std::vector<TextValue>& values);

// The current language is read from LC_ALL, LC_MESSAGES or LANG on first use, English when none
// names a language the application has texts for. Tests and the settings choose it explicitly.
void setCurrentLanguage(std::string_view code);
std::string currentLanguage();
std::string languageFromEnvironment();

// Language codes with text tables, English first.
const std::vector<std::string>& availableLanguages();

// Every (table, key) pair held for a language.
std::vector<std::pair<std::string, std::string>> textPairs(std::string_view languageCode);

// The application's short version from the build ("OthersFlow"/"version" takes it).
std::string applicationVersion();

}  // namespace purso
