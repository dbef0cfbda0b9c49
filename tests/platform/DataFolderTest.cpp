#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/DataFolder.h"

namespace purso {
namespace {

void set(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}

TEST(DataFolder, FollowsTheEnvironmentInOrder) {
    struct Case {
        const char* purso;
        const char* xdg;
        const char* home;
        const char* cloud;
        std::optional<std::filesystem::path> data;
        std::optional<std::filesystem::path> backupFolder;
    };
    const Case cases[] = {
        {"/d", "/x", "/h", nullptr, "/d", "/d/Cloud"},
        {nullptr, "/x", "/h", "/sync", "/x/purso", "/sync"},
        {"", "relative", "/h", nullptr, "/h/.local/share/purso", "/h/.local/share/purso/Cloud"},
        {nullptr, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        set("PURSO_DATA_DIR", c.purso);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        set("PURSO_CLOUD_DIR", c.cloud);
        EXPECT_EQ(dataFolderPath(), c.data);
        EXPECT_EQ(backupFolderPath(), c.backupFolder);
    }
}

}  // namespace
}  // namespace purso
