/*
 * Checks text lookup, the choice of language and the formatting of values. The lookup and
 * formatting tests share one process-wide current language, so they set it before asking for
 * texts. The environment test works on process variables instead and ends with LC_ALL at C.UTF-8.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "text/LocalizedText.h"
#include "text/PursoVersion.h"

namespace purso {
namespace {

TEST(LocalizedText, MissingPairsGiveTheKey) {
    setCurrentLanguage("en");
    EXPECT_EQ(localizedText("RecordFlow", "noSuchKey"), "noSuchKey");
    EXPECT_EQ(localizedText("NoSuchTable", "save"), "save");
    EXPECT_EQ(localizedFormat("Plurals", "noSuchKey", {std::int64_t{3}}), "noSuchKey");
    // An existing pair must differ from its key, or a lookup that echoed every key would pass the
    // checks above.
    EXPECT_NE(localizedText("RecordFlow", "save"), "save");
}

TEST(LocalizedText, UnknownLanguageFallsBackToEnglish) {
    setCurrentLanguage("en");
    const std::string english = localizedText("RecordFlow", "save");
    setCurrentLanguage("xx");
    // The fallback replaces the stored language itself, so "xx" is not kept as current.
    EXPECT_EQ(currentLanguage(), "en");
    EXPECT_EQ(localizedText("RecordFlow", "save"), english);
    setCurrentLanguage("ru");
    EXPECT_NE(localizedText("RecordFlow", "save"), english);
    setCurrentLanguage("en");
}

TEST(LocalizedText, LanguageComesFromTheEnvironmentInOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The first variable that is set and not empty decides: an empty LC_ALL yields to LC_MESSAGES,
    // while "C" in LC_ALL gives English even with ru_RU in LANG.
    const Case cases[] = {
        {"ru_RU.UTF-8", "en_US.UTF-8", "en_US", "ru"},
        {"", "ru_RU", "en_US", "ru"},
        {nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, nullptr, "de_DE.UTF-8", "en"},
        {"C", nullptr, "ru_RU", "en"},
        {nullptr, nullptr, nullptr, "en"},
    };
    auto set = [](const char* name, const char* value) {
        // Null removes the variable, which is a different case from setting it to an empty string.
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    };
    for (const auto& c : cases) {
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        EXPECT_EQ(languageFromEnvironment(), c.expected);
    }
    set("LC_ALL", "C.UTF-8");
}

TEST(LocalizedText, FormatsValuesForTheLanguage) {
    setCurrentLanguage("en");
    EXPECT_EQ(applicationVersion(), kApplicationVersion);
    const std::string version = localizedFormat("OthersFlow", "version", {applicationVersion()});
    EXPECT_NE(version.find(kApplicationVersion), std::string::npos) << version;
    const std::string counts = localizedFormat("ReportFlow", "mOfNCategories", {std::int64_t{3}, std::int64_t{12}});
    EXPECT_LT(counts.find('3'), counts.find("12")) << counts;
    // Large counts follow the language's grouping.
    const std::string many = localizedFormat("Plurals", "records", {std::int64_t{12345}});
    EXPECT_NE(many.find("12,345"), std::string::npos) << many;
}

}  // namespace
}  // namespace purso
