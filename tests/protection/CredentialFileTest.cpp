#include "platform/CredentialFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "protection/ProtectionFiles.h"
#include "support/TempFolder.h"

namespace purso {
namespace {

using testing::fileBytes;

TEST(CredentialFile, KeepsTextsByKeyAndOnlyTheKeyAChangeNames) {
    testing::TempFolder folder;
    CredentialFile credentials(folder / "data");
    EXPECT_EQ(credentials.credential("a"), CredentialReading::none());
    // Removing from a store that has nothing makes no file.
    ASSERT_TRUE(credentials.setCredential("a", std::nullopt));
    EXPECT_FALSE(std::filesystem::exists(credentials.filePath()));

    ASSERT_TRUE(credentials.setCredential("a", "first"));
    ASSERT_TRUE(credentials.setCredential("b", "ü 2"));
    ASSERT_TRUE(credentials.setCredential("a", "again"));
    EXPECT_EQ(credentials.credential("a"), CredentialReading::of("again"));
    EXPECT_EQ(credentials.credential("b"), CredentialReading::of("ü 2"));
    ASSERT_TRUE(credentials.setCredential("a", std::nullopt));
    EXPECT_EQ(credentials.credential("a"), CredentialReading::none());
    EXPECT_EQ(credentials.credential("b"), CredentialReading::of("ü 2"));
}

TEST(CredentialFile, KeepsWhatItDoesNotKnowAndRefusesTextsThatAreNotUtf8) {
    testing::TempFolder folder;
    const std::string before = "{\"count\": 3, \"key\": \"text\", \"list\": [1]}";
    testing::writeBytes(folder / CredentialFile::kFileName, before);
    CredentialFile credentials(folder.path());
    // A key whose value is no text says so, for its reader to judge.
    EXPECT_EQ(credentials.credential("count"), (CredentialReading{CredentialReading::Kind::notText, "3", {}}));
    EXPECT_EQ(credentials.credential("key"), CredentialReading::of("text"));
    EXPECT_EQ(credentials.credential("other"), CredentialReading::none());

    EXPECT_FALSE(credentials.setCredential("key", "\xff"));
    EXPECT_EQ(fileBytes(credentials.filePath()), before);

    ASSERT_TRUE(credentials.setCredential("key", std::nullopt));
    const auto after = nlohmann::json::parse(fileBytes(credentials.filePath()));
    EXPECT_EQ(after, nlohmann::json::parse("{\"count\": 3, \"list\": [1]}"));
}

TEST(CredentialFile, ADamagedFileIsMovedAsideByTheReadThatFindsItAndAnUnreadableOneStays) {
    testing::TempFolder folder;
    CredentialFile credentials(folder.path());
    const auto file = credentials.filePath();

    testing::writeBytes(file, "{\"key\": ");
    EXPECT_EQ(credentials.credential("key"), CredentialReading::none());
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(testing::keptAside(folder.path()).size(), 1u);
    EXPECT_EQ(fileBytes(testing::keptAside(folder.path()).front()), "{\"key\": ");

    // A key whose value its reader refuses: the file goes aside only while it still holds that.
    ASSERT_TRUE(credentials.setCredential("key", "bad"));
    EXPECT_EQ(credentials.keepAside("key", CredentialReading::of("other"), "is bad"), CredentialReading::of("bad"));
    EXPECT_EQ(credentials.keepAside("key", CredentialReading::of("bad"), "is bad"), CredentialReading::none());
    EXPECT_EQ(testing::keptAside(folder.path()).size(), 2u);

    // A link that leads round in a circle cannot be opened, whoever asks: nothing is known of the
    // key, and nothing is moved or written.
    std::filesystem::create_symlink(file.filename(), file);
    const auto looping = credentials.credential("key");
    EXPECT_EQ(looping.kind, CredentialReading::Kind::unreadable);
    EXPECT_THAT(looping.problem, ::testing::HasSubstr(file.string()));
    EXPECT_FALSE(credentials.setCredential("key", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(testing::keptAside(folder.path()).size(), 2u);
}

}  // namespace
}  // namespace purso
