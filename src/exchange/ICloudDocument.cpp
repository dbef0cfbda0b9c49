#include "exchange/ICloudDocument.h"

#include <unistd.h>

#include <cerrno>
#include <new>

#include "exchange/ExchangeLineSource.h"
#include "exchange/PrivateFile.h"

namespace purso {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

}  // namespace

bool ICloudDocument::fail(std::error_code error) {
    if (delegate) delegate->documentDidFail(fileURL_, error);
    return false;
}

bool ICloudDocument::open() {
    // Only a regular file: a FIFO or a device under a backup's name would block or never end.
    auto file = openRegularFile(fileURL_);
    if (!file)
        return fail(file.error().notRegular ? std::make_error_code(std::errc::invalid_argument) : file.error().error);
    try {
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(file->size));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(file->fd.get(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail(lastError());
            if (n == 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        contents = std::move(bytes);
    } catch (const std::bad_alloc&) {
        return fail(std::make_error_code(std::errc::not_enough_memory));
    }
    state_ = State::normal;
    return true;
}

bool ICloudDocument::saveForCreating() {
    if (auto saved = writePrivateFile(fileURL_, contents, kTemporaryPrefix); !saved) {
        state_ = State::savingError;
        return fail(saved.error());
    }
    state_ = State::normal;
    return true;
}

}  // namespace purso
