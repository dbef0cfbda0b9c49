#pragma once

#include <string_view>

namespace purso {

// Why the store's last operation failed, beyond its StorageError case: what a person can act on
// (another program holds the journal, the disk is full, the file is read-only).
enum class StoreFailureReason {
    none,
    busy,      // another connection or process held the write lock past the busy timeout
    readOnly,  // the file, its folder or the medium cannot be written
    diskFull,
    ioError,
    corrupt,   // the file is damaged or not a journal
    wrongThread,  // a connection was used by a thread that does not own it (a programming error)
    other,
};

// One sentence for the command line and the logs, without a trailing full stop.
std::string_view storeFailureMessage(StoreFailureReason reason);

}  // namespace purso
