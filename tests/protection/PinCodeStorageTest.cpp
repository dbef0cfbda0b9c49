#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/CredentialFile.h"
#include "protection/CredentialPinCodeStorage.h"
#include "protection/PinLockerService.h"
#include "protection/ProtectionFiles.h"
#include "support/FakeClock.h"
#include "support/Superuser.h"
#include "support/TempFolder.h"

namespace purso {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::keptAside;
using testing::writeBytes;

// The PIN that was read; a failure of the test when there is none.
StoredPinCode pinOf(const PinReading& reading) {
    EXPECT_EQ(reading.kind, PinReading::Kind::pin) << reading.problem;
    return reading.pin;
}

class PinCodeStorage : public ::testing::Test {
protected:
    std::shared_ptr<CredentialPinCodeStorage> storage() const {
        return makePinCodeStorage(folder.path(), PinHashCost::cheapest(), clock);
    }
    fs::path credentialFile() const { return folder / CredentialFile::kFileName; }

    testing::TempFolder folder;
    std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>(750'000'000);
};

TEST_F(PinCodeStorage, KeepsAVerifierThatChecksOnlyThePin) {
    const auto pins = storage();
    ASSERT_TRUE(pins->storePinCode("1234"));

    const auto stored = pinOf(pins->storedPinCode());
    EXPECT_EQ(stored.length, 4);
    EXPECT_TRUE(pinCodeMatches(stored, "1234"));
    for (const std::string_view other : {"4321", "123", "12345", "", "1234\n", "01234"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(pinCodeMatches(stored, other));
    }
    // Each setting is salted anew: the same PIN never gives the same verifier twice.
    ASSERT_TRUE(pins->storePinCode("1234"));
    EXPECT_NE(pinOf(pins->storedPinCode()).verifier, stored.verifier);
}

TEST_F(PinCodeStorage, NoFileOfTheDataFolderHoldsThePin) {
    const auto pins = storage();
    ASSERT_TRUE(pins->storePinCode("1234"));
    ASSERT_TRUE(pins->storePinCode("1234"));
    EXPECT_EQ(pins->checkPinCode("0000").outcome, PinCheck::Outcome::wrong);
    ASSERT_EQ(pins->storedPinCode().kind, PinReading::Kind::pin);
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
    ASSERT_TRUE(pins->storePinCode("1234"));
    const auto stored = pinOf(pins->storedPinCode());
    // m is in KiB: 64 MiB and two passes; and the application checks what it makes.
    EXPECT_TRUE(stored.verifier.starts_with("$argon2id$v=19$m=65536,t=2,")) << stored.verifier;
    EXPECT_TRUE(pinCodeMatches(stored, "1234"));
}

TEST(PinCodeStorageFile, IsTheOwnersOnlyWhateverTheUmask) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        testing::TempFolder folder;
        const mode_t previous = ::umask(mask);
        ASSERT_TRUE(makePinCodeStorage(folder / "data", PinHashCost::cheapest())->storePinCode("1234"));
        ::umask(previous);
        EXPECT_EQ(testing::modeOf(folder / "data"), 0700u);
        EXPECT_EQ(testing::modeOf(folder / "data" / CredentialFile::kFileName), 0600u);
        EXPECT_EQ(testing::modeOf(folder / "data" / CredentialFile::kLockFileName), 0600u);
    }
}

TEST_F(PinCodeStorage, RemovingThePinLeavesNoTraceOfIt) {
    const auto pins = storage();
    ASSERT_TRUE(pins->storePinCode("1234"));
    ASSERT_TRUE(pins->storePinCode(std::nullopt));
    EXPECT_EQ(pins->storedPinCode(), PinReading::none());
    EXPECT_EQ(fileBytes(credentialFile()).find(CredentialPinCodeStorage::pinCodeKey), std::string::npos);
}

TEST_F(PinCodeStorage, WhatNoKeypadCanTypeIsNoPinAndChangesNothing) {
    const auto pins = storage();
    ASSERT_TRUE(pins->storePinCode("1234"));
    const std::string notPins[] = {"", "12a4", " 1234",
                                   "\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4",  // Arabic-Indic digits
                                   std::string(CredentialPinCodeStorage::kMaxPinLength + 1, '1')};
    for (const auto& notAPin : notPins) {
        SCOPED_TRACE(notAPin);
        EXPECT_FALSE(pins->storePinCode(notAPin));
        EXPECT_TRUE(pinCodeMatches(pinOf(pins->storedPinCode()), "1234"));
    }
    ASSERT_TRUE(pins->storePinCode(std::string(CredentialPinCodeStorage::kMaxPinLength, '9')));
    EXPECT_EQ(pinOf(pins->storedPinCode()).length, CredentialPinCodeStorage::kMaxPinLength);
}

TEST_F(PinCodeStorage, AValueThatIsNoRecordOfAPinIsKeptAsideAndThenReadsAsNoPin) {
    const auto pins = storage();
    ASSERT_TRUE(pins->storePinCode("1234"));
    const std::string verifier = pinOf(pins->storedPinCode()).verifier;
    const std::string argon2i = "$argon2i$" + verifier.substr(std::string("$argon2id$").size());
    // The same salt and hash with other parameters.
    const auto withParameters = [&](const std::string& parameters) {
        const auto start = verifier.find("$m=") + 1;
        const auto end = verifier.find('$', start);
        return verifier.substr(0, start) + parameters + verifier.substr(end);
    };
    const auto object = [](const std::string& verifierJson, const std::string& lengthJson,
                           const std::string& more = "") {
        return "{\"verifier\": " + verifierJson + ", \"length\": " + lengthJson + more + "}";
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
        // Verifiers that would cost more than the application's own to check: never run.
        object("\"" + withParameters("m=4194304,t=100,p=1") + "\"", "4"),
        object("\"" + withParameters("m=65536,t=3,p=1") + "\"", "4"),
        object("\"" + withParameters("m=65537,t=2,p=1") + "\"", "4"),
        object("\"" + withParameters("m=8,t=1,p=2") + "\"", "4"),
        object("\"" + withParameters("m=8,t=1,p=1,x=1") + "\"", "4"),
        object("\"" + withParameters("m=+8,t=1,p=1") + "\"", "4"),
        // A count or a wait that is none.
        object(quoted, "4", ", \"failedAttempts\": -1"),
        object(quoted, "4", ", \"failedAttempts\": \"5\""),
        object(quoted, "4", ", \"waitEnd\": 750000030"),
        object(quoted, "4", ", \"waitEnd\": 750000030, \"waitLength\": 86400"),
        object(quoted, "4", ", \"waitEnd\": \"soon\", \"waitLength\": 30"),
    };
    CredentialFile credentials(folder.path());
    std::size_t aside = 0;
    for (const auto& value : malformed) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(credentials.setCredential(CredentialPinCodeStorage::pinCodeKey, value));
        EXPECT_EQ(pins->storedPinCode(), PinReading::none());
        EXPECT_EQ(keptAside(folder.path()).size(), ++aside) << "kept aside by the read that found it";
        EXPECT_FALSE(fs::exists(credentialFile()));
        EXPECT_FALSE(pinCodeMatches(StoredPinCode{object(quoted, "4"), 4}, "1234"));
    }
    // The planted costly verifier is never run, even when handed over directly.
    EXPECT_FALSE(pinCodeMatches(StoredPinCode{withParameters("m=4194304,t=100,p=1"), 4}, "1234"));
    // The same verifier in a well-formed value reads, with a wait that is one.
    ASSERT_TRUE(credentials.setCredential(CredentialPinCodeStorage::pinCodeKey,
                                          object(quoted, "4", ", \"failedAttempts\": 5, \"waitEnd\": "
                                                              "750000010, \"waitLength\": 30")));
    EXPECT_EQ(pins->storedPinCode(), PinReading::of(StoredPinCode{verifier, 4, 5, 750000010, 30, 10}));
    EXPECT_EQ(keptAside(folder.path()).size(), aside);
}

// What the application's lock does with each state the credential file can be in: only no file
// and a damaged file, once moved aside, leave it unlocked; a file that cannot be read (or a
// damaged one that cannot be moved) keeps it locked and says why, and is left as it is.
TEST(PinCodeStorageFile, TheLockFollowsWhatTheCredentialFileHolds) {
    using Kind = PinReading::Kind;
    const bool superuser = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& file)> make;
        Kind reads;
        bool keptAside;
        bool needsPermissions = false;  // the superuser reads and moves anything
    };
    const auto pinWith = [](const fs::path& folder) {
        ASSERT_TRUE(makePinCodeStorage(folder, PinHashCost::cheapest())->storePinCode("1234"));
    };
    const auto bytes = [](std::string text) {
        return [text](const fs::path&, const fs::path& file) { writeBytes(file, text); };
    };
    std::string deep = "{\"pinCodeKey\": ";
    for (int i = 0; i < 20; ++i) deep += "[";
    for (int i = 0; i < 20; ++i) deep += "]";
    deep += "}";
    const Case cases[] = {
        {"no file", [](const fs::path&, const fs::path&) {}, Kind::none, false},
        {"a PIN", [&](const fs::path& folder, const fs::path&) { pinWith(folder); }, Kind::pin, false},
        {"not JSON", bytes("{\"pinCodeKey\": "), Kind::none, true},
        {"not an object", bytes("[\"pinCodeKey\"]"), Kind::none, true},
        {"not UTF-8", bytes("\xff\xfe{}"), Kind::none, true},
        {"a text that is not UTF-8", bytes("{\"pinCodeKey\": \"\xff\xfe\"}"), Kind::none, true},
        {"too large", bytes("{}" + std::string(CredentialFile::kMaxFileSize, ' ')), Kind::none, true},
        {"too deep", bytes(deep), Kind::none, true},
        {"a folder",
         [](const fs::path&, const fs::path& file) {
             fs::create_directory(file);
             writeBytes(file / "inside", "kept");
         },
         Kind::none, true},
        {"a value that is no record", bytes("{\"pinCodeKey\": \"1234\"}"), Kind::none, true},
        {"a value that is no text", bytes("{\"pinCodeKey\": {\"length\": 4}}"), Kind::none, true},
        {"a verifier of 4 GiB and 100 passes",
         [&](const fs::path& folder, const fs::path& file) {
             pinWith(folder);
             auto text = fileBytes(file);
             const auto at = text.find("m=8,t=1,p=1");
             ASSERT_NE(at, std::string::npos) << text;
             writeBytes(file, text.replace(at, 11, "m=4194304,t=100,p=1"));
         },
         Kind::none, true},
        {"a link that leads round in a circle",
         [](const fs::path&, const fs::path& file) { fs::create_symlink(file.filename(), file); }, Kind::unreadable,
         false},
        {"no permission to read it",
         [&](const fs::path& folder, const fs::path& file) {
             pinWith(folder);
             fs::permissions(file, fs::perms::none);
         },
         Kind::unreadable, false, true},
        {"a damaged file in a folder that cannot be changed",
         [](const fs::path& folder, const fs::path& file) {
             writeBytes(file, "{");
             writeBytes(folder / CredentialFile::kLockFileName, "");
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         },
         Kind::unreadable, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && superuser) {
            std::printf("skipped as the superuser: %s\n", c.what);
            continue;
        }
        testing::TempFolder data;
        const fs::path file = data / CredentialFile::kFileName;
        c.make(data.path(), file);
        const auto pins = makePinCodeStorage(data.path(), PinHashCost::cheapest());

        const auto reading = pins->storedPinCode();
        EXPECT_EQ(reading.kind, c.reads) << reading.problem;
        PinLockerService locker(pins);
        locker.lock();
        EXPECT_EQ(locker.isLocked(), c.reads != Kind::none);
        EXPECT_EQ(keptAside(data.path()).size(), c.keptAside ? 1u : 0u);
        if (c.reads == Kind::unreadable) {
            EXPECT_FALSE(reading.problem.empty());
            EXPECT_EQ(pins->checkPinCode("1234").outcome, PinCheck::Outcome::unreadable);
            EXPECT_FALSE(pins->storePinCode("5678")) << "nothing is written over what cannot be read";
            EXPECT_TRUE(fs::exists(fs::symlink_status(file)));
        }
        if (c.keptAside) {
            // Then it is no PIN, and a new PIN can be set.
            EXPECT_EQ(pins->checkPinCode("1234").outcome, PinCheck::Outcome::noPin);
            ASSERT_TRUE(pins->storePinCode("5678"));
            EXPECT_TRUE(pinCodeMatches(pinOf(pins->storedPinCode()), "5678"));
            EXPECT_EQ(keptAside(data.path()).size(), 1u);
        }
        fs::permissions(data.path(), fs::perms::owner_all);
        std::error_code ignored;
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ignored);
    }
}

// Five wrong PINs in a row are free; from the fifth on each begins a longer wait, kept in the
// credential file, so a new storage over the folder (a restart) keeps it.
TEST_F(PinCodeStorage, WrongPinsWaitLongerEachTimeAcrossRestartsAndTheRightOneForgetsThem) {
    using Outcome = PinCheck::Outcome;
    auto pins = storage();
    ASSERT_TRUE(pins->storePinCode("1234"));
    for (int wrong = 1; wrong < CredentialPinCodeStorage::kFreeAttempts; ++wrong) {
        const auto check = pins->checkPinCode("0000");
        EXPECT_EQ(check.outcome, Outcome::wrong);
        EXPECT_EQ(check.reading.pin.failedAttempts, wrong);
        EXPECT_EQ(check.reading.pin.waitSeconds, 0);
    }
    for (const double wait : {30.0, 60.0, 300.0, 900.0, 3600.0, 3600.0}) {
        SCOPED_TRACE(wait);
        const auto check = pins->checkPinCode("0000");
        EXPECT_EQ(check.outcome, Outcome::wrong);
        EXPECT_EQ(check.reading.pin.waitSeconds, wait);
        // Not even the right PIN is checked during the wait.
        EXPECT_EQ(pins->checkPinCode("1234").outcome, Outcome::waiting);
        clock->advance(wait / 3);
        pins = storage();
        EXPECT_EQ(pinOf(pins->storedPinCode()).waitSeconds, wait - wait / 3) << "a restart keeps the wait";
        EXPECT_EQ(pins->checkPinCode("1234").outcome, Outcome::waiting);
        clock->advance(wait - wait / 3);
    }
    EXPECT_EQ(pinOf(pins->storedPinCode()).failedAttempts, 10);

    // A clock set back a day: the wait lasts its length from then, not a day longer.
    EXPECT_EQ(pins->checkPinCode("0000").outcome, Outcome::wrong);
    clock->advance(-86400);
    EXPECT_EQ(pinOf(pins->storedPinCode()).waitSeconds, 3600);
    EXPECT_EQ(pins->checkPinCode("1234").outcome, Outcome::waiting);
    clock->advance(3599);
    EXPECT_EQ(pins->checkPinCode("1234").outcome, Outcome::waiting);
    clock->advance(1);
    EXPECT_EQ(pins->checkPinCode("1234").outcome, Outcome::matches);
    const auto after = pinOf(pins->storedPinCode());
    EXPECT_EQ(after.failedAttempts, 0);
    EXPECT_EQ(after.waitLength, 0);
    EXPECT_EQ(fileBytes(credentialFile()).find("wait"), std::string::npos);
    EXPECT_EQ(pins->checkPinCode("0000").reading.pin.waitSeconds, 0) << "the count starts over";
    // Digits of another length are no guess of the PIN.
    EXPECT_EQ(pins->checkPinCode("00000").outcome, Outcome::wrong);
    EXPECT_EQ(pinOf(pins->storedPinCode()).failedAttempts, 1);
    // A new PIN starts with no count.
    ASSERT_TRUE(pins->storePinCode("4321"));
    EXPECT_EQ(pinOf(pins->storedPinCode()).failedAttempts, 0);
}

// A PIN that cannot be written is reported, and what was kept stays as it was.
TEST(PinCodeStorageFile, APinThatCannotBeStoredOrRemovedSaysWhyAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> spoil;
        bool needsPermissions;
    };
    const Case cases[] = {
        {"the lock file is a folder",
         [](const fs::path& folder) {
             fs::remove(folder / CredentialFile::kLockFileName);
             fs::create_directory(folder / CredentialFile::kLockFileName);
         },
         false},
        {"a read-only folder",
         [](const fs::path& folder) { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (testing::skippedAsSuperuser(c.needsPermissions, c.what)) continue;
        testing::TempFolder data;
        const auto pins = makePinCodeStorage(data.path(), PinHashCost::cheapest());
        ASSERT_TRUE(pins->storePinCode("1234"));
        c.spoil(data.path());

        const auto set = pins->storePinCode("5678");
        ASSERT_FALSE(set);
        EXPECT_FALSE(set.error().empty());
        const auto removed = pins->storePinCode(std::nullopt);
        ASSERT_FALSE(removed);
        EXPECT_FALSE(removed.error().empty());
        EXPECT_TRUE(pinCodeMatches(pinOf(pins->storedPinCode()), "1234"));
        fs::permissions(data.path(), fs::perms::owner_all);
    }
}

TEST_F(PinCodeStorage, TwoInstancesOverOneFolderSeeEachOthersChanges) {
    const auto first = storage();
    const auto second = storage();
    ASSERT_TRUE(first->storePinCode("1234"));
    EXPECT_TRUE(pinCodeMatches(pinOf(second->storedPinCode()), "1234"));

    ASSERT_TRUE(second->storePinCode("98765"));
    EXPECT_EQ(pinOf(first->storedPinCode()).length, 5);
    EXPECT_TRUE(pinCodeMatches(pinOf(first->storedPinCode()), "98765"));

    ASSERT_TRUE(first->storePinCode(std::nullopt));
    EXPECT_EQ(second->storedPinCode(), PinReading::none());
}

}  // namespace
}  // namespace purso
