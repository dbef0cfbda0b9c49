#include "storage/MakeMainContext.h"

#include <system_error>

#include "platform/DataFolder.h"

namespace purso {

std::unique_ptr<CoreDataStorageImplementation> makeMainContext(BackgroundQueue& queue) {
    const auto folder = dataFolderPath();
    if (!folder) throw FatalStartupError("Unable to resolve document directory");
    return makeMainContext(*folder, queue);
}

std::unique_ptr<CoreDataStorageImplementation> makeMainContext(const std::filesystem::path& dataFolder,
                                                               BackgroundQueue& queue) {
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error || !std::filesystem::is_directory(dataFolder)) throw FatalStartupError("Unable to resolve document directory");
    auto store = CoreDataStorageImplementation::open(dataFolder / kStoreFileName, queue);
    if (!store) throw FatalStartupError(store.error());
    return std::move(*store);
}

}  // namespace purso
