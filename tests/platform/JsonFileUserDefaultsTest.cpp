#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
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

// The files kept aside as damaged, by name.
std::vector<fs::path> damagedFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& name : fileNames(folder))
        if (name.starts_with("settings.json.damaged-")) files.push_back(folder / name);
    return files;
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
    // Only the file and its lock: no temporary file is left behind.
    EXPECT_EQ(fileNames(dataFolder), (std::vector<std::string>{"settings.json", "settings.json.lock"}));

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
        const auto aside = damagedFiles(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(contents(aside[0]), bytes);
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
    for (const auto& file : damagedFiles(folder.path())) kept.push_back(contents(file));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first {", "second {"}));
}

TEST(JsonFileUserDefaults, AFailedWriteIsReportedAndTheValueStillApplies) {
    testing::TempFolder folder;
    writeFile(folder / "not-a-folder", "x");
    JsonFileUserDefaults defaults(folder / "not-a-folder" / "data");
    EXPECT_EQ(defaults.set("flag", true), std::unexpected(UserDefaults::Error::writeFailed));
    EXPECT_EQ(defaults.boolean("flag"), true);
}

// Runs the work in a child process and gives its exit code (0 when the work returned true).
int inChildProcess(const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child == 0) _exit(work() ? 0 : 1);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Two stores on one folder stand for two processes (the window and a command line).
TEST(JsonFileUserDefaultsSharing, StoresOnOneFileMergeTheirChangesAndSeeEachOther) {
    testing::TempFolder folder;
    JsonFileUserDefaults window(folder.path());
    JsonFileUserDefaults commandLine(folder.path());

    ASSERT_TRUE(window.set("a", std::int64_t{1}));
    EXPECT_EQ(commandLine.integer("a"), 1);
    ASSERT_TRUE(commandLine.set("b", std::int64_t{2}));
    EXPECT_EQ(window.integer("b"), 2);
    // A removal takes only its own key away.
    ASSERT_TRUE(window.remove("a"));
    ASSERT_TRUE(commandLine.set("c", std::int64_t{3}));
    EXPECT_EQ(window.storedValue("a"), std::nullopt);
    EXPECT_EQ(nlohmann::json::parse(contents(window.filePath())), nlohmann::json({{"b", 2}, {"c", 3}}));

    // An edit in place (same file, same size) is seen as well.
    writeFile(window.filePath(), R"({"b": 5, "c": 3})" "\n");
    EXPECT_EQ(window.integer("b"), 5);
}

TEST(JsonFileUserDefaultsSharing, AnotherProcessesChangeIsSeenAndKept) {
    testing::TempFolder folder;
    JsonFileUserDefaults window(folder.path());
    ASSERT_TRUE(window.set("window", true));

    EXPECT_EQ(inChildProcess([&] { return bool(JsonFileUserDefaults(folder.path()).set("cli", true)); }), 0);

    EXPECT_EQ(window.boolean("cli"), true);
    ASSERT_TRUE(window.set("window", false));
    EXPECT_EQ(JsonFileUserDefaults(folder.path()).boolean("cli"), true);
}

TEST(JsonFileUserDefaultsSharing, ProcessesWritingAtOnceLoseNothing) {
    testing::TempFolder folder;
    constexpr int kWrites = 25;
    const auto writeKeys = [&](const std::string& prefix) {
        JsonFileUserDefaults defaults(folder.path());
        for (int i = 0; i < kWrites; ++i)
            if (!defaults.set(prefix + std::to_string(i), std::int64_t{i})) return false;
        return true;
    };
    const pid_t child = ::fork();
    if (child == 0) _exit(writeKeys("child-") ? 0 : 1);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(writeKeys("parent-"));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    JsonFileUserDefaults reopened(folder.path());
    for (const std::string prefix : {"child-", "parent-"})
        for (int i = 0; i < kWrites; ++i) EXPECT_EQ(reopened.integer(prefix + std::to_string(i)), i) << prefix << i;
}

// Whatever lies under the file's name, reads give the defaults at once and the next change keeps
// that thing aside instead of replacing it.
TEST(JsonFileUserDefaults, HostileFilesReadAsDefaultsAndAreKeptAside) {
    const std::string large =
        R"({"kKeyNoteFontSize": 2, "pad": ")" + std::string(JsonFileUserDefaults::kMaxFileSize, 'x') + "\"}";
    const std::string deep = R"({"kKeyNoteFontSize": 2, "deep": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"invalid JSON", [](const fs::path& file) { writeFile(file, R"({"kKeyNoteFontSize": 2,)"); }},
        {"pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"larger than the limit", [&](const fs::path& file) { writeFile(file, large); }},
        {"nested too deeply", [&](const fs::path& file) { writeFile(file, deep); }},
        {"folder",
         [](const fs::path& file) {
             fs::create_directory(file);
             writeFile(file / "inside", "kept");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        const fs::path file = folder / "settings.json";
        c.make(file);
        const auto type = fs::symlink_status(file).type();

        JsonFileUserDefaults defaults(folder.path());
        defaults.registerDefaults({{"kKeyNoteFontSize", std::int64_t{1}}});
        EXPECT_EQ(defaults.integer("kKeyNoteFontSize"), 1);

        ASSERT_TRUE(defaults.set("kKeyShakeToClear", true));
        EXPECT_EQ(nlohmann::json::parse(contents(file)), nlohmann::json({{"kKeyShakeToClear", true}}));
        const auto aside = damagedFiles(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::symlink_status(aside[0]).type(), type);
        EXPECT_EQ(defaults.integer("kKeyNoteFontSize"), 1);
    }
}

TEST(JsonFileUserDefaults, TemporaryFilesLeftByACrashAreRemoved) {
    testing::TempFolder folder;
    writeFile(folder / ".settings.json.purso-tmp-a1b2c3", "{");
    writeFile(folder / ".other.json.purso-tmp-a1b2c3", "not ours to remove");
    ASSERT_TRUE(JsonFileUserDefaults(folder.path()).set("x", true));
    EXPECT_EQ(fileNames(folder.path()),
              (std::vector<std::string>{".other.json.purso-tmp-a1b2c3", "settings.json", "settings.json.lock"}));
}

// The journal is private whatever the umask: folders made for it are 0700, its files 0600.
TEST(JsonFileUserDefaults, FilesArePrivateWhateverTheUmask) {
    const auto mode = [](const fs::path& path) {
        struct stat status {};
        ::stat(path.c_str(), &status);
        return status.st_mode & 07777;
    };
    for (const mode_t mask : {mode_t{022}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        testing::TempFolder folder;
        const fs::path data = folder / "share" / "purso";
        const mode_t previous = ::umask(mask);
        const bool written = bool(JsonFileUserDefaults(data).set("x", true));
        ::umask(previous);
        ASSERT_TRUE(written);
        EXPECT_EQ(mode(folder / "share"), 0700u);
        EXPECT_EQ(mode(data), 0700u);
        EXPECT_EQ(mode(data / "settings.json"), 0600u);
        EXPECT_EQ(mode(data / "settings.json.lock"), 0600u);
    }
}

}  // namespace
}  // namespace purso
