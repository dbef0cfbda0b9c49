#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace purso {

// Asks the user where to save a file, as the desktop's save dialog does: a folder and a name,
// starting from a suggested name. Nothing is written by the dialog itself.
class FileSaveDialog {
public:
    // The chosen path, or nothing when the user cancelled.
    using Completion = std::function<void(std::optional<std::filesystem::path>)>;

    virtual ~FileSaveDialog() = default;
    // Returns at once; the completion runs exactly once, later, on the main queue. `mimeType` lets
    // the dialog offer a matching filter. A path chosen over an existing file means the user
    // agreed to replace it.
    virtual void chooseDestination(std::string suggestedName, std::string mimeType, Completion completion) = 0;
    // Closes a dialog still open (the application locked): its question is answered with
    // nothing. Without an open dialog it does nothing.
    virtual void closeQuestion() {}
};

}  // namespace purso
