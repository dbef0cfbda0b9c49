#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace purso {

class BackupDocumentDelegate {
public:
    virtual ~BackupDocumentDelegate() = default;
    virtual void documentDidFail(const std::filesystem::path& file, std::error_code error) = 0;
};

// One backup file as a document: its whole content is read or written at once. Not for sharing
// between threads.
class BackupDocument {
public:
    enum class State { closed, normal, savingError };

    // The names of the temporary files of saves (in the folder of the file saved).
    static constexpr std::string_view kTemporaryPrefix = ".purso-save-";

    explicit BackupDocument(std::filesystem::path fileURL) : fileURL_(std::move(fileURL)) {}

    const std::filesystem::path& fileURL() const { return fileURL_; }
    State documentState() const { return state_; }

    // Reads the file into `contents` (empty when the file is). Closed -> normal on success. Only a
    // regular file is read; anything else fails at once.
    bool open();
    // Writes `contents` as the file's whole content. The file appears complete or not at all
    // (a temporary file beside it, flushed to disk, then renamed), so a synchronisation client
    // never uploads half a backup and a failed save leaves an older file of that name intact.
    // The file is readable by its owner only.
    bool saveForCreating();
    void close() { state_ = State::closed; }

    std::string contents;
    // Told about failures when set; not owned.
    BackupDocumentDelegate* delegate = nullptr;

private:
    bool fail(std::error_code error);

    std::filesystem::path fileURL_;
    State state_ = State::closed;
};

}  // namespace purso
