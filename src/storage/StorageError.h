#pragma once

namespace purso {

// The store's failure cases, in the order the rest of the system knows them.
enum class StorageError {
    anObjectWithTheSameNameAlreadyExists,
    insertNewObjectFailed,
    gettingObjectByIdFailed,
    transformationFromStoredRowFailed,
    fetchFailed,
    getOrCreateNewObjectFailed,
    contextNotSaved,
    // The application is locked: nothing of the journal is read or changed until the PIN.
    journalLocked,
};

}  // namespace purso
