#pragma once

#include <filesystem>
#include <memory>

#include "storage/MakeMainContext.h"
#include "storage/SqliteStore.h"

namespace purso::testing {

// The journal of a data folder as the application opens it, or nothing when it cannot be opened.
inline std::unique_ptr<SqliteStore> openStoreIn(const std::filesystem::path& folder,
                                                                  BackgroundQueue& queue,
                                                                  StoreOptions options = {}) {
    auto opened = SqliteStore::open(folder / kStoreFileName, queue, std::move(options));
    return opened ? std::move(*opened) : nullptr;
}

// A store whose history stamps every step with one moment (2024-06-01), so that two runs of the
// same change leave the same files; its history is never pruned for age.
inline StoreOptions fixedClockOptions() {
    StoreOptions options;
    options.now = [] { return 738892800.0; };
    return options;
}

}  // namespace purso::testing
