/*
 * Looks up the application's texts in JSON tables built into the program and fills in their values
 * with ICU. A lookup takes the current language's index, parses that language's tables if that has
 * not been done yet, and then finds the table and the key in it. The language is settled from the
 * environment on first use unless it was set before. A missing text is not an error: its key
 * stands in for it.
 */
#include "text/LocalizedText.h"

#include <unicode/msgfmt.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "text/PursoVersion.h"

namespace purso::resources {
extern const unsigned char textTableEn[];
extern const std::size_t textTableEnSize;
extern const unsigned char textTableRu[];
extern const std::size_t textTableRuSize;
}  // namespace purso::resources

namespace purso {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;
using Tables = std::map<std::string, Table, std::less<>>;

struct Language {
    std::string code;
    const unsigned char* bytes;
    std::size_t size;
};

const std::vector<Language>& languages() {
    static const std::vector<Language> all = {
        {"en", resources::textTableEn, resources::textTableEnSize},
        {"ru", resources::textTableRu, resources::textTableRuSize},
    };
    return all;
}

// An unknown code gives 0, so whichever language stands first in languages() is the fallback.
std::size_t languageIndex(std::string_view code) {
    const auto& all = languages();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].code == code) return i;
    return 0;
}

// Tables are parsed once per language, on first use, and never change afterwards, so any
// thread may read them.
const Tables& tables(std::size_t index) {
    // Both vectors get their full size here and never grow: a once_flag cannot be moved, and
    // references into parsed are handed out to callers.
    static std::vector<Tables> parsed(languages().size());
    static std::vector<std::once_flag> once(languages().size());
    std::call_once(once[index], [index] {
        const Language& language = languages()[index];
        const auto json = nlohmann::json::parse(language.bytes, language.bytes + language.size,
                                                nullptr, /*allow_exceptions=*/false);
        // A parse error gives a discarded value, which is not an object either. The language then
        // stays without texts, and call_once does not try again, so lookups give back the keys.
        if (!json.is_object()) return;
        for (const auto& [tableName, entries] : json.items()) {
            if (!entries.is_object()) continue;
            Table& table = parsed[index][tableName];
            for (const auto& [key, text] : entries.items())
                if (text.is_string()) table[key] = text.get<std::string>();
        }
    });
    return parsed[index];
}

// An index into languages(), or -1 until a language is chosen.
std::atomic<int> current{-1};

std::size_t currentIndex() {
    int index = current.load();
    if (index < 0) {
        index = static_cast<int>(languageIndex(languageFromEnvironment()));
        int expected = -1;
        // Another thread may have chosen meanwhile, perhaps through setCurrentLanguage. The
        // exchange succeeds only while -1 is still there; otherwise expected receives the stored
        // index and that one is used, so an explicit choice is not overwritten.
        if (!current.compare_exchange_strong(expected, index)) index = expected;
    }
    return static_cast<std::size_t>(index);
}

const std::string* lookUp(std::string_view table, std::string_view key) {
    const Tables& all = tables(currentIndex());
    const auto t = all.find(table);
    if (t == all.end()) return nullptr;
    const auto k = t->second.find(key);
    return k == t->second.end() ? nullptr : &k->second;
}

}  // namespace

std::string languageFromEnvironment() {
    // The first variable that is set and not empty decides alone. "ru_RU.UTF-8" is cut at "_" to
    // "ru"; LC_ALL=de_DE gives the first language even if LANG names "ru".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string_view locale(value);
        const std::string language(locale.substr(0, locale.find_first_of("_.@-")));
        for (const auto& l : languages())
            if (l.code == language) return language;
        return languages().front().code;
    }
    return languages().front().code;
}

void setCurrentLanguage(std::string_view code) { current = static_cast<int>(languageIndex(code)); }

std::string currentLanguage() { return languages()[currentIndex()].code; }

const std::vector<std::string>& availableLanguages() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> out;
        for (const auto& l : languages()) out.push_back(l.code);
        return out;
    }();
    return codes;
}

std::string localizedText(std::string_view table, std::string_view key) {
    const std::string* text = lookUp(table, key);
    return text ? *text : std::string(key);
}

std::string localizedFormat(std::string_view table, std::string_view key,
                            const std::vector<TextValue>& values) {
    const std::string* text = lookUp(table, key);
    const std::string pattern = text ? *text : std::string(key);

    std::vector<icu::Formattable> arguments;
    arguments.reserve(values.size());
    for (const auto& value : values) {
        // Counts go in as numbers, so that plural rules can choose a form by them.
        if (const auto* number = std::get_if<std::int64_t>(&value))
            arguments.emplace_back(static_cast<int64_t>(*number));
        else
            arguments.emplace_back(icu::UnicodeString::fromUTF8(std::get<std::string>(value)));
    }

    UErrorCode status = U_ZERO_ERROR;
    icu::MessageFormat format(icu::UnicodeString::fromUTF8(pattern),
                              icu::Locale(currentLanguage().c_str()), status);
    // A pattern ICU cannot parse is returned as it is, placeholders included.
    if (U_FAILURE(status)) return pattern;
    icu::UnicodeString result;
    icu::FieldPosition position;
    format.format(arguments.data(), static_cast<int32_t>(arguments.size()), result, position, status);
    if (U_FAILURE(status)) return pattern;
    std::string out;
    result.toUTF8String(out);
    return out;
}

std::vector<std::pair<std::string, std::string>> textPairs(std::string_view languageCode) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // An unknown code lists the first language's pairs; the maps give them sorted by table, then
    // by key.
    for (const auto& [table, entries] : tables(languageIndex(languageCode)))
        for (const auto& [key, text] : entries) pairs.emplace_back(table, key);
    return pairs;
}

std::string applicationVersion() { return kApplicationVersion; }

}  // namespace purso
