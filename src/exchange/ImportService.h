#pragma once

#include <expected>
#include <functional>
#include <string>
#include <variant>

#include "exchange/ImportPolicy.h"
#include "storage/StorageError.h"

namespace purso {

enum class ImportServiceError {
    dataDecodingFailed,       // the bytes are not valid UTF-8
    removeAllRecordsFailed,   // replace: the stored entries could not be removed
    gettingAllRecordsFailed,  // join: the stored entries could not be read
    readFailed,               // the file could not be read to its end
    lineTooLong,              // a line longer than any entry's (not an exchange file, or endless)
    invalidLine,              // a strict import met a line that is not an entry
    noValidEntries,           // replace: the file holds no entry, so the journal would only be emptied
    recordNotStored,          // an entry could not be stored: the import as a whole is not done
    outOfMemory,              // the file's entries do not fit in the memory the process may use
};

// Why an import failed: its own error, or the store's when the final save failed.
using ImportFailure = std::variant<ImportServiceError, StorageError>;

struct ImportOptions {
    // Any line that is not an entry (besides the title line and blank lines) refuses the file.
    bool strict = false;
    // The journal's history names the step after this (the file's name; empty when none), and
    // keeps a replace as a restore when it is one.
    std::string sourceName;
    bool restore = false;
};

// Imports exchange files; the import dialogue of the screens reaches it through their import
// delegate.
class ImportService {
public:
    using Progress = std::function<void(double)>;
    using Completion = std::function<void(std::expected<void, ImportFailure>)>;

    virtual ~ImportService() = default;
    // Works on the background queue; progress (fractions in [0, 1), rising) and the completion
    // run on the main queue. The whole import is one change of the store: when it fails, or the
    // process ends before it completes, the journal is as it was before.
    virtual void importFileData(std::string data, ImportPolicy policy, ImportOptions options, Progress progress,
                                Completion completion) = 0;
};

}  // namespace purso
