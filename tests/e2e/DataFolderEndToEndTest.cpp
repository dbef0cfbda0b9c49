// The application on a real data folder (the settings file, the credential file, a backup folder
// in it): nothing it does to the folder's files takes away SQLite's locks on the open journal.
// Closing any descriptor of the journal in this process drops them, and another program would
// then take itself for the journal's last user and delete its log under this one.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/AppDelegate.h"
#include "e2e/AppDriver.h"
#include "platform/DataFolderFiles.h"
#include "platform/JsonFileUserDefaults.h"
#include "platform/PrivateFiles.h"
#include "settings/SettingsKeys.h"
#include "support/PosixLocks.h"
#include "support/StoreByName.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;

// A list of named steps works on files of one data folder while the application has the journal
// open, and after each step the test asks whether this process still holds the journal's locks.
// The steps share one running application, so a later step meets the files as the earlier ones
// left them.
class DataFolderEndToEnd : public AppDriver {
protected:
    fs::path journal() const { return folder.path() / kJournalFileName; }
};

TEST_F(DataFolderEndToEnd, NothingTheApplicationDoesToItsFilesDropsTheJournalsLocks) {
    auto ports = fakes.ports(folder.path());
    // The file-backed settings replace the fake before the ports are moved into the application,
    // so that settings really open and close files in the folder.
    ports.userDefaults = std::make_shared<JsonFileUserDefaults>(folder.path());
    ASSERT_TRUE(ports.userDefaults->set(settingsKeys::kKeyShouldShowOnboarding, true));
    ports.makeImportService = AllDependencies::standardImportService;
    app = std::make_unique<AppDelegate>(std::move(ports));
    addSampleJournal(app->allDependencies().storage());
    ASSERT_TRUE(app->didFinishLaunching());
    fakes.settle();
    auto& dependencies = app->allDependencies();
    auto& storage = dependencies.storage();
    // The locks have to be held before the first step, or a failure in the loop could not be laid
    // to the step it names.
    ASSERT_TRUE(holdsJournalLocks(journal()));

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"a setting written under its lock file",
         [&] { ASSERT_TRUE(dependencies.userDefaults().set(settingsKeys::kKeyICloudSync, true)); }},
        {"the settings read again after another process wrote them",
         [&] {
             // A second object over the same folder plays the other process; the application's own
             // object then has to read a file it did not write last.
             ASSERT_TRUE(JsonFileUserDefaults(folder.path()).set(settingsKeys::kKeyICloudSync, false));
             (void)dependencies.userDefaults().storedValue(settingsKeys::kKeyICloudSync);
         }},
        {"a PIN set and removed in the credential file",
         [&] {
             ASSERT_TRUE(dependencies.pinCodeStorage().storePinCode(std::string("1234")));
             ASSERT_EQ(dependencies.pinCodeStorage().storedPinCode().kind, PinReading::Kind::pin);
             ASSERT_TRUE(dependencies.pinCodeStorage().storePinCode(std::nullopt));
         }},
        {"the data folder's own files handed over for import",
         [&] {
             for (const auto& name : ownDataFileNames()) app->openFile(folder.path() / name);
             fakes.settle();
             EXPECT_EQ(shownAlert(), nullptr) << "no import is offered for the application's own files";
         }},
        {"save as's look at each own file",
         [&] {
             for (const auto& name : ownDataFileNames()) EXPECT_TRUE(isOwnDataFile(folder.path(), folder.path() / name));
         }},
        {"a backup written and the folder's temporaries cleaned up",
         [&] {
             // The optional tells a callback that never ran from one that reported failure: it
             // stays empty in the first case and holds false in the second, and the comparison
             // with true rejects both.
             std::optional<bool> saved;
             dependencies.backupService().saveBackupFile("Sum,Category,Subcategory,Note,Date\n",
                                                         "2024-01-01 00:00:00 ##0##Here.csv",
                                                         [&](auto result) { saved = bool(result); });
             fakes.settle();
             EXPECT_EQ(saved, true);
             removeStaleTemporaries(folder.path(), ".", std::chrono::seconds(0));
             removeLeftoverTemporaries(folder.path() / JsonFileUserDefaults::kFileName);
         }},
        {"a read connection and a bulk change of the store opened and closed",
         [&] {
             ASSERT_TRUE(storage.allRecords());
             // The bulk change keeps its order: the import context is opened first, the record
             // goes in, and save ends it.
             ASSERT_TRUE(storage.openImportContext());
             ASSERT_TRUE(storage.importRecord({-3, "Food", std::nullopt, std::string("bulk"), 0}));
             ASSERT_TRUE(storage.save());
         }},
    };
    for (const auto& step : steps) {
        // An ASSERT inside a step returns from its lambda alone, so the locks are checked even
        // after a step that failed.
        step.run();
        // EXPECT lets the loop go on; the first name reported is the step to look at.
        EXPECT_TRUE(holdsJournalLocks(journal())) << "after " << step.name;
    }
}

}  // namespace
}  // namespace purso::testing
