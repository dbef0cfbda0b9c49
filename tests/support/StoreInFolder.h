#pragma once

#include <filesystem>
#include <memory>

#include "storage/CoreDataStorageImplementation.h"
#include "storage/MakeMainContext.h"

namespace purso::testing {

// The journal of a data folder as the application opens it, or nothing when it cannot be opened.
inline std::unique_ptr<CoreDataStorageImplementation> openStoreIn(const std::filesystem::path& folder,
                                                                  BackgroundQueue& queue) {
    auto opened = CoreDataStorageImplementation::open(folder / kStoreFileName, queue);
    return opened ? std::move(*opened) : nullptr;
}

}  // namespace purso::testing
