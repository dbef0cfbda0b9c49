/*
 * Turns a data folder into an open store: the shorter overloads fill in the platform's folder and
 * the default history limits, and the last one makes the folder, gathers the options and opens the
 * file, throwing FatalStartupError when a step fails.
 */
#include "storage/MakeMainContext.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/DataFolder.h"
#include "platform/PrivateFiles.h"

namespace purso {

std::unique_ptr<SqliteStore> makeMainContext(BackgroundQueue& queue) {
    const auto folder = dataFolderPath();
    if (!folder) throw FatalStartupError("Unable to resolve document directory");
    return makeMainContext(*folder, queue);
}

StoreOptions storeOptionsFromEnvironment() {
    StoreOptions options;
    if (const char* text = std::getenv("PURSO_STORE_BUSY_TIMEOUT_MS")) {
        long milliseconds = 0;
        const auto [end, error] = std::from_chars(text, text + std::strlen(text), milliseconds);
        // The whole text must be a number in range: "5000" gives five seconds, while "5000ms"
        // stops at the 'm' and, like "" or "-1", leaves the default timeout without an error.
        if (error == std::errc() && *end == '\0' && milliseconds >= 0 && milliseconds <= 600000)
            options.busyTimeout = std::chrono::milliseconds(milliseconds);
    }
    return options;
}

std::unique_ptr<SqliteStore> makeMainContext(const std::filesystem::path& dataFolder,
                                                               BackgroundQueue& queue) {
    return makeMainContext(dataFolder, queue, HistoryLimits{}, {});
}

std::unique_ptr<SqliteStore> makeMainContext(const std::filesystem::path& dataFolder, BackgroundQueue& queue,
                                             HistoryLimits history, std::function<TimeStamp()> now) {
    // A folder made here holds the journal: its owner's only, whatever the umask. A folder that
    // was there before is the user's choice and keeps its mode.
    if (!ensurePrivateFolder(dataFolder)) throw FatalStartupError("Unable to resolve document directory");
    // The environment decides only the busy timeout; the history limits and the clock come from
    // the caller.
    auto options = storeOptionsFromEnvironment();
    options.history = history;
    options.now = std::move(now);
    auto store = SqliteStore::open(dataFolder / kStoreFileName, queue, std::move(options));
    // A failed open arrives as a value, and its message is passed on unchanged in the exception.
    if (!store) throw FatalStartupError(store.error());
    return std::move(*store);
}

}  // namespace purso
