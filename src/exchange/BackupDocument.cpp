#include "exchange/BackupDocument.h"

#include <cstdint>

#include "platform/PrivateFiles.h"
#include "platform/RegularFile.h"

namespace purso {

bool BackupDocument::fail(std::error_code error) {
    if (delegate) delegate->documentDidFail(fileURL_, error);
    return false;
}

bool BackupDocument::open() {
    // Only a regular file: a FIFO or a device under a backup's name would block or never end.
    auto file = readRegularFile(fileURL_, SIZE_MAX);
    if (!file) {
        if (file.error().kind == RegularFileError::Kind::notRegular)
            return fail(std::make_error_code(std::errc::invalid_argument));
        return fail({file.error().systemError, std::generic_category()});
    }
    contents = std::move(file->bytes);
    state_ = State::normal;
    return true;
}

bool BackupDocument::saveForCreating() {
    if (auto saved = writeFileAtomically(fileURL_, contents, kTemporaryPrefix); !saved) {
        state_ = State::savingError;
        return fail(saved.error().code);
    }
    state_ = State::normal;
    return true;
}

}  // namespace purso
