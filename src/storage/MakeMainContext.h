#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/DataFolderFiles.h"
#include "storage/SqliteStore.h"
#include "storage/StoreOpenFailure.h"

namespace purso {

// A start-up failure the application cannot run without: its message is printed and the
// program ends.
class FatalStartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit FatalStartupError(StoreOpenFailure failure)
        : std::runtime_error(failure.message), storeFailure_(std::move(failure)) {}

    // Why the journal could not be opened, when that is what failed.
    const std::optional<StoreOpenFailure>& storeFailure() const { return storeFailure_; }

private:
    std::optional<StoreOpenFailure> storeFailure_;
};

// The store file's name in the data folder.
inline constexpr const char* kStoreFileName = kJournalFileName;

// The store's settings for this process: the busy timeout comes from PURSO_STORE_BUSY_TIMEOUT_MS
// (milliseconds) when it is set, so tests and scripts can make waiting on another writer short.
StoreOptions storeOptionsFromEnvironment();

// Opens the journal in the data folder, creating the folder and the store on first use.
// Throws FatalStartupError with "Unable to resolve document directory" when there is no data
// folder, and with a message naming the file when the store cannot be opened.
std::unique_ptr<SqliteStore> makeMainContext(BackgroundQueue& queue);
std::unique_ptr<SqliteStore> makeMainContext(const std::filesystem::path& dataFolder,
                                                               BackgroundQueue& queue);
// The same with the store's options beyond the environment's: the history's limits and clock.
std::unique_ptr<SqliteStore> makeMainContext(const std::filesystem::path& dataFolder, BackgroundQueue& queue,
                                             HistoryLimits history, std::function<TimeStamp()> now);

}  // namespace purso
