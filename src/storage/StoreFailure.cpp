/*
 * Turns a failure reason into fixed English wording for people, holding no state.
 */
#include "storage/StoreFailure.h"

namespace purso {

// The views point to string literals, so they stay valid for the whole run.
std::string_view storeFailureMessage(StoreFailureReason reason) {
    // Without a default label, a compiler can warn when a new reason has no wording.
    switch (reason) {
        case StoreFailureReason::none: return "no failure";
        case StoreFailureReason::busy: return "the journal is in use by another program (it stayed locked too long)";
        case StoreFailureReason::readOnly: return "the journal file or its folder cannot be written (read-only)";
        case StoreFailureReason::diskFull: return "the disk is full";
        case StoreFailureReason::ioError: return "the journal file could not be read or written (input/output error)";
        case StoreFailureReason::corrupt: return "the journal file is damaged";
        case StoreFailureReason::wrongThread: return "the journal was used from the wrong thread (a program error)";
        case StoreFailureReason::other: return "the journal could not be changed";
    }
    // Reached only by a value outside the enumerators.
    return "the journal could not be changed";
}

}  // namespace purso
