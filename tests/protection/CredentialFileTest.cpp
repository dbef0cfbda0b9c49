#include "platform/CredentialFile.h"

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
    EXPECT_EQ(credentials.credential("a"), std::nullopt);
    // Removing from a store that has nothing makes no file.
    ASSERT_TRUE(credentials.setCredential("a", std::nullopt));
    EXPECT_FALSE(std::filesystem::exists(credentials.filePath()));

    ASSERT_TRUE(credentials.setCredential("a", "first"));
    ASSERT_TRUE(credentials.setCredential("b", "ü 2"));
    ASSERT_TRUE(credentials.setCredential("a", "again"));
    EXPECT_EQ(credentials.credential("a"), "again");
    EXPECT_EQ(credentials.credential("b"), "ü 2");
    ASSERT_TRUE(credentials.setCredential("a", std::nullopt));
    EXPECT_EQ(credentials.credential("a"), std::nullopt);
    EXPECT_EQ(credentials.credential("b"), "ü 2");
}

TEST(CredentialFile, KeepsWhatItDoesNotKnowAndRefusesTextsThatAreNotUtf8) {
    testing::TempFolder folder;
    const std::string before = "{\"count\": 3, \"key\": \"text\", \"list\": [1]}";
    testing::writeBytes(folder / CredentialFile::kFileName, before);
    CredentialFile credentials(folder.path());
    // A key whose value is no text holds no credential.
    EXPECT_EQ(credentials.credential("count"), std::nullopt);
    EXPECT_EQ(credentials.credential("key"), "text");

    EXPECT_FALSE(credentials.setCredential("key", "\xff"));
    EXPECT_EQ(fileBytes(credentials.filePath()), before);

    ASSERT_TRUE(credentials.setCredential("key", std::nullopt));
    const auto after = nlohmann::json::parse(fileBytes(credentials.filePath()));
    EXPECT_EQ(after, nlohmann::json::parse("{\"count\": 3, \"list\": [1]}"));
}

}  // namespace
}  // namespace purso
