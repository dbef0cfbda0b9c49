#include <gtest/gtest.h>

#include <filesystem>

#include "platform/CredentialFile.h"
#include "protection/LockerServiceImplementation.h"
#include "protection/PinCodeStorageImplementation.h"
#include "protection/ProtectionFiles.h"
#include "support/TempFolder.h"

namespace purso {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::keptAside;
using testing::writeBytes;

class PinCodeStorage : public ::testing::Test {
protected:
    std::shared_ptr<PinCodeStorageImplementation> storage() const {
        return makePinCodeStorage(folder.path(), PinHashCost::cheapest());
    }
    fs::path credentialFile() const { return folder / CredentialFile::kFileName; }

    testing::TempFolder folder;
};

TEST_F(PinCodeStorage, KeepsAVerifierThatChecksOnlyThePin) {
    const auto pins = storage();
    pins->storePinCode("1234");

    const auto stored = pins->storedPinCode();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->length, 4);
    EXPECT_TRUE(pinCodeMatches(*stored, "1234"));
    for (const std::string_view other : {"4321", "123", "12345", "", "1234\n", "01234"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(pinCodeMatches(*stored, other));
    }
    // Each setting is salted anew: the same PIN never gives the same verifier twice.
    pins->storePinCode("1234");
    EXPECT_NE(pins->storedPinCode()->verifier, stored->verifier);
}

TEST_F(PinCodeStorage, NoFileOfTheDataFolderHoldsThePin) {
    const auto pins = storage();
    pins->storePinCode("1234");
    pins->storePinCode("1234");
    ASSERT_TRUE(pins->storedPinCode());
    std::size_t files = 0;
    for (const auto& item : fs::recursive_directory_iterator(folder.path())) {
        if (!item.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(fileBytes(item.path()).find("1234"), std::string::npos) << item.path();
    }
    EXPECT_GT(files, 0u);
}

TEST_F(PinCodeStorage, TheApplicationsVerifierCostsAtLeastTheInteractiveLimits) {
    const auto pins = makePinCodeStorage(folder.path());
    pins->storePinCode("1234");
    const auto stored = pins->storedPinCode();
    ASSERT_TRUE(stored);
    // m is in KiB: 64 MiB and two passes.
    EXPECT_TRUE(stored->verifier.starts_with("$argon2id$v=19$m=65536,t=2,")) << stored->verifier;
}

TEST(PinCodeStorageFile, IsTheOwnersOnlyWhateverTheUmask) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        testing::TempFolder folder;
        const mode_t previous = ::umask(mask);
        makePinCodeStorage(folder / "data", PinHashCost::cheapest())->storePinCode("1234");
        ::umask(previous);
        EXPECT_EQ(testing::modeOf(folder / "data"), 0700u);
        EXPECT_EQ(testing::modeOf(folder / "data" / CredentialFile::kFileName), 0600u);
        EXPECT_EQ(testing::modeOf(folder / "data" / CredentialFile::kLockFileName), 0600u);
    }
}

TEST_F(PinCodeStorage, RemovingThePinLeavesNoTraceOfIt) {
    const auto pins = storage();
    pins->storePinCode("1234");
    pins->storePinCode(std::nullopt);
    EXPECT_EQ(pins->storedPinCode(), std::nullopt);
    EXPECT_EQ(fileBytes(credentialFile()).find(PinCodeStorageImplementation::pinCodeKey), std::string::npos);
}

TEST_F(PinCodeStorage, WhatNoKeypadCanTypeIsNoPinAndChangesNothing) {
    const auto pins = storage();
    pins->storePinCode("1234");
    const std::string notPins[] = {"", "12a4", " 1234",
                                   "\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4",  // Arabic-Indic digits
                                   std::string(PinCodeStorageImplementation::kMaxPinLength + 1, '1')};
    for (const auto& notAPin : notPins) {
        SCOPED_TRACE(notAPin);
        pins->storePinCode(notAPin);
        const auto stored = pins->storedPinCode();
        ASSERT_TRUE(stored);
        EXPECT_TRUE(pinCodeMatches(*stored, "1234"));
    }
    pins->storePinCode(std::string(PinCodeStorageImplementation::kMaxPinLength, '9'));
    EXPECT_EQ(pins->storedPinCode()->length, PinCodeStorageImplementation::kMaxPinLength);
}

TEST_F(PinCodeStorage, AValueThatIsNoVerifierAndLengthReadsAsNoPin) {
    const auto pins = storage();
    pins->storePinCode("1234");
    const std::string verifier = pins->storedPinCode()->verifier;
    const std::string argon2i = "$argon2i$" + verifier.substr(std::string("$argon2id$").size());
    const auto object = [](const std::string& verifierJson, const std::string& lengthJson) {
        return "{\"verifier\": " + verifierJson + ", \"length\": " + lengthJson + "}";
    };
    const std::string quoted = "\"" + verifier + "\"";
    const std::string malformed[] = {
        "1234",  // a PIN kept as text
        "{}",
        "[\"" + verifier + "\", 4]",
        object(quoted, "0"),
        object(quoted, "-4"),
        object(quoted, "65"),
        object(quoted, "\"4\""),
        object(quoted, "4.5"),
        "{\"verifier\": " + quoted + "}",
        object("\"" + argon2i + "\"", "4"),
        object("\"" + verifier.substr(0, verifier.size() / 2) + "\"", "4"),
        object("\"$argon2id$v=19$m=8,t=1,p=1$$\"", "4"),
        object("\"1234\"", "4"),
        object("4", "4"),
    };
    CredentialFile credentials(folder.path());
    for (const auto& value : malformed) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(credentials.setCredential(PinCodeStorageImplementation::pinCodeKey, value));
        EXPECT_EQ(pins->storedPinCode(), std::nullopt);
        LockerServiceImplementation locker(pins);
        locker.lock();
        EXPECT_FALSE(locker.isLocked());
    }
    // The same verifier in a well-formed value reads.
    ASSERT_TRUE(credentials.setCredential(PinCodeStorageImplementation::pinCodeKey, object(quoted, "4")));
    EXPECT_EQ(pins->storedPinCode(), (StoredPinCode{verifier, 4}));
}

TEST_F(PinCodeStorage, ADamagedCredentialFileReadsAsNoPinAndIsKeptAside) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: a folder in the file's place
    };
    const Case cases[] = {
        {"not JSON", "{\"pinCodeKey\": "},
        {"not an object", "[\"pinCodeKey\"]"},
        {"not UTF-8", "\xff\xfe{}"},
        {"a text that is not UTF-8", "{\"pinCodeKey\": \"\xff\xfe\"}"},
        {"a folder", ""},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        testing::TempFolder data;
        const fs::path file = data / CredentialFile::kFileName;
        if (bytes.empty()) {
            fs::create_directory(file);
            writeBytes(file / "inside", "kept");
        } else {
            writeBytes(file, bytes);
        }
        const auto pins = makePinCodeStorage(data.path(), PinHashCost::cheapest());

        EXPECT_EQ(pins->storedPinCode(), std::nullopt);
        LockerServiceImplementation locker(pins);
        locker.lock();
        EXPECT_FALSE(locker.isLocked());
        // Removing a PIN that is not there touches nothing.
        pins->storePinCode(std::nullopt);
        EXPECT_TRUE(keptAside(data.path()).empty());
        if (!bytes.empty()) {
            EXPECT_EQ(fileBytes(file), bytes);
        }

        pins->storePinCode("5678");
        const auto stored = pins->storedPinCode();
        ASSERT_TRUE(stored);
        EXPECT_TRUE(pinCodeMatches(*stored, "5678"));
        const auto aside = keptAside(data.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fileBytes(bytes.empty() ? aside.front() / "inside" : aside.front()),
                  bytes.empty() ? "kept" : bytes);
    }
}

TEST_F(PinCodeStorage, TwoInstancesOverOneFolderSeeEachOthersChanges) {
    const auto first = storage();
    const auto second = storage();
    first->storePinCode("1234");
    ASSERT_TRUE(second->storedPinCode());
    EXPECT_TRUE(pinCodeMatches(*second->storedPinCode(), "1234"));

    second->storePinCode("98765");
    ASSERT_TRUE(first->storedPinCode());
    EXPECT_EQ(first->storedPinCode()->length, 5);
    EXPECT_TRUE(pinCodeMatches(*first->storedPinCode(), "98765"));

    first->storePinCode(std::nullopt);
    EXPECT_EQ(second->storedPinCode(), std::nullopt);
}

}  // namespace
}  // namespace purso
