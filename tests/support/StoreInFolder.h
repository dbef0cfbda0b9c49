#pragma once

#include <filesystem>
#include <memory>

#include "storage/MakeMainContext.h"
#include "storage/SqliteStore.h"

namespace purso::testing {

// The journal of a data folder as the application opens it, or nothing when it cannot be opened.
inline std::unique_ptr<SqliteStore> openStoreIn(const std::filesystem::path& folder,
                                                                  BackgroundQueue& queue) {
    auto opened = SqliteStore::open(folder / kStoreFileName, queue);
    return opened ? std::move(*opened) : nullptr;
}

}  // namespace purso::testing
