#pragma once

#include <expected>
#include <functional>
#include <string>
#include <vector>

namespace purso {

enum class BackupServiceError {
    noDocumentsURL,           // the backup folder or its Documents folder cannot be resolved
    noEnumerator,             // the folder cannot be listed
    documentOpenFailed,       // a backup could not be read
    folderUnavailable,        // the backup folder is missing or this user may not write in it
    noFile,                   // no such file in the folder, or a name that would lead out of it
    unexpectedDocumentState,  // the document is neither closed nor open
    documentSaveFailed,       // a backup could not be written
    unknown,                  // a failure without a more specific cause
};

// The backup files in the Documents folder of the backup folder, known by their names (paths
// relative to that folder, "/" between sub-folders).
class BackupService {
public:
    template <class T>
    using Result = std::expected<T, BackupServiceError>;

    virtual ~BackupService() = default;
    // Every item below the folder, recursively, each under its own name. Completes on the
    // caller's thread before returning.
    virtual void listBackupFiles(std::function<void(Result<std::vector<std::string>>)> completion) = 0;
    // The bytes of the file of that name, as it is in the folder. Completes on the main queue.
    virtual void readBackupFile(std::string filename,
                                std::function<void(Result<std::string>)> completion) = 0;
    // Writes the bytes as the file of that name. Completes on the main queue.
    virtual void saveBackupFile(std::string data, std::string filename,
                                std::function<void(Result<void>)> completion) = 0;
    // Removes the file. Completes once, on the caller's thread before returning.
    virtual void deleteBackupFile(std::string filename, std::function<void(Result<void>)> completion) = 0;
};

}  // namespace purso
