#include "platform/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "support/TempFolder.h"

namespace purso {
namespace {

namespace fs = std::filesystem;
using Kind = RegularFileError::Kind;

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(RegularFile, ReadsOnlyRegularFilesWithinTheLimit) {
    constexpr std::size_t kLimit = 8;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::expected<std::string, Kind> expected;
    };
    const Case cases[] = {
        {"at the limit", [](const fs::path& f) { writeFile(f, "12345678"); }, "12345678"},
        {"empty", [](const fs::path& f) { writeFile(f, ""); }, ""},
        {"link to a file",
         [](const fs::path& f) {
             writeFile(f.parent_path() / "target", "abc");
             fs::create_symlink("target", f);
         },
         "abc"},
        {"one byte over", [](const fs::path& f) { writeFile(f, "123456789"); }, std::unexpected(Kind::tooLarge)},
        {"missing", [](const fs::path&) {}, std::unexpected(Kind::absent)},
        {"dangling link", [](const fs::path& f) { fs::create_symlink("nowhere", f); }, std::unexpected(Kind::absent)},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, std::unexpected(Kind::notRegular)},
        {"pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, std::unexpected(Kind::notRegular)},
        {"endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         std::unexpected(Kind::notRegular)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        const fs::path file = folder / "file";
        c.make(file);
        const auto read = readRegularFile(file, kLimit);
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (read) {
            EXPECT_EQ(read->bytes, *c.expected);
            EXPECT_EQ(fileStamp(file), read->stamp);
        } else {
            EXPECT_EQ(read.error().kind, c.expected.error());
        }
    }
}

}  // namespace
}  // namespace purso
