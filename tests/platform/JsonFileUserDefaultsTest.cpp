#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/JsonFileUserDefaults.h"
#include "support/TempFolder.h"

namespace purso {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> fileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(JsonFileUserDefaults, KeepsEveryValueTypeAcrossLaunches) {
    testing::TempFolder folder;
    const fs::path dataFolder = folder / "data";  // made at the first write
    {
        JsonFileUserDefaults defaults(dataFolder);
        ASSERT_TRUE(defaults.set("flag", true));
        ASSERT_TRUE(defaults.set("count", std::int64_t{-9007199254740993}));
        ASSERT_TRUE(defaults.set("name", std::string("Продукты \"и\" кафе")));
        ASSERT_TRUE(defaults.set("when", UserDefaultsDate{757382400.123456789}));
        ASSERT_TRUE(defaults.set("names", std::vector<std::string>{"Food", "", "Taxi"}));
        ASSERT_TRUE(defaults.set("gone", true));
        ASSERT_TRUE(defaults.remove("gone"));
    }
    // Only the file itself: no temporary file is left behind.
    EXPECT_EQ(fileNames(dataFolder), std::vector<std::string>{"settings.json"});

    JsonFileUserDefaults reopened(dataFolder);
    EXPECT_EQ(reopened.boolean("flag"), true);
    EXPECT_EQ(reopened.integer("count"), -9007199254740993);
    EXPECT_EQ(reopened.text("name"), "Продукты \"и\" кафе");
    EXPECT_EQ(reopened.date("when"), 757382400.123456789);
    EXPECT_EQ(reopened.texts("names"), (std::vector<std::string>{"Food", "", "Taxi"}));
    EXPECT_EQ(reopened.storedValue("gone"), std::nullopt);
    // A date is not a number and a number is not a date.
    EXPECT_EQ(reopened.integer("when"), std::nullopt);
    EXPECT_EQ(reopened.date("count"), std::nullopt);
}

TEST(JsonFileUserDefaults, RegisteredDefaultsAnswerReadsButAreNeverWritten) {
    testing::TempFolder folder;
    JsonFileUserDefaults defaults(folder.path());
    defaults.registerDefaults({{"size", std::int64_t{1}}, {"sync", true}});
    defaults.registerDefaults({{"size", std::int64_t{2}}});

    EXPECT_EQ(defaults.integer("size"), 2);
    EXPECT_EQ(defaults.boolean("sync"), true);
    EXPECT_EQ(defaults.storedValue("size"), std::nullopt);
    EXPECT_FALSE(fs::exists(defaults.filePath()));

    ASSERT_TRUE(defaults.set("other", true));
    const auto written = nlohmann::json::parse(contents(defaults.filePath()));
    EXPECT_EQ(written, nlohmann::json({{"other", true}}));

    // A stored value of another type reads as the registered one.
    ASSERT_TRUE(defaults.set("size", std::string("big")));
    EXPECT_EQ(defaults.integer("size"), 2);
}

TEST(JsonFileUserDefaults, ValuesItCannotReadAreKeptInTheFile) {
    testing::TempFolder folder;
    writeFile(folder / "settings.json",
              R"({"fraction": 1.5, "huge": 18446744073709551615, "mixed": ["a", 1], "null": null,
                  "future": {"kind": "x"}, "badDate": {"date": "soon"}, "kept": 7})");
    JsonFileUserDefaults defaults(folder.path());
    for (const char* key : {"fraction", "huge", "mixed", "null", "future", "badDate"})
        EXPECT_EQ(defaults.storedValue(key), std::nullopt) << key;
    EXPECT_EQ(defaults.integer("kept"), 7);

    ASSERT_TRUE(defaults.set("new", true));
    const auto written = nlohmann::json::parse(contents(defaults.filePath()));
    EXPECT_EQ(written["fraction"], 1.5);
    EXPECT_EQ(written["huge"], 18446744073709551615ULL);
    EXPECT_EQ(written["future"], nlohmann::json({{"kind", "x"}}));
    EXPECT_EQ(written["new"], true);
}

TEST(JsonFileUserDefaults, DamagedFileIsKeptAsideBeforeANewOneIsWritten) {
    const std::string damaged[] = {"{\"kKeyNoteFontSize\": 2,", "[1, 2]", "", "{\"a\": \"\xff\"}"};
    for (const auto& bytes : damaged) {
        testing::TempFolder folder;
        const fs::path file = folder / "settings.json";
        writeFile(file, bytes);

        JsonFileUserDefaults defaults(folder.path());
        defaults.registerDefaults({{"kKeyNoteFontSize", std::int64_t{1}}});
        EXPECT_EQ(defaults.integer("kKeyNoteFontSize"), 1);
        EXPECT_EQ(contents(file), bytes) << "reading alone must not touch the file";

        ASSERT_TRUE(defaults.set("kKeyShakeToClear", true));
        const auto names = fileNames(folder.path());
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "settings.json");
        EXPECT_TRUE(names[1].starts_with("settings.json.damaged-")) << names[1];
        EXPECT_EQ(contents(folder / names[1]), bytes);
        EXPECT_EQ(nlohmann::json::parse(contents(file)), nlohmann::json({{"kKeyShakeToClear", true}}));
    }
}

TEST(JsonFileUserDefaults, ALaterDamagedFileNeverReplacesAnEarlierOne) {
    testing::TempFolder folder;
    for (const std::string bytes : {"first {", "second {"}) {
        writeFile(folder / "settings.json", bytes);
        JsonFileUserDefaults defaults(folder.path());
        ASSERT_TRUE(defaults.set("x", true));
    }
    std::vector<std::string> kept;
    for (const auto& name : fileNames(folder.path()))
        if (name != "settings.json") kept.push_back(contents(folder / name));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first {", "second {"}));
}

TEST(JsonFileUserDefaults, AFailedWriteIsReportedAndTheValueStillApplies) {
    testing::TempFolder folder;
    writeFile(folder / "not-a-folder", "x");
    JsonFileUserDefaults defaults(folder / "not-a-folder" / "data");
    EXPECT_EQ(defaults.set("flag", true), std::unexpected(UserDefaults::_Error::writeFailed));
    EXPECT_EQ(defaults.boolean("flag"), true);
}

}  // namespace
}  // namespace purso
