#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/MailComposer.h"

#include <algorithm>

#include "platform/MainQueue.h"
#include "platform/ProcessLauncher.h"

namespace purso {

namespace {

namespace fs = std::filesystem;

bool isExecutable(const fs::path& file) {
    return ::access(file.c_str(), X_OK) == 0 && !fs::is_directory(file);
}

// A file name that stays inside the folder it is written to.
std::string safeFileName(std::string name) {
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    for (char& c : name) {
        if (c == '\0') c = '_';
    }
    if (name.empty() || name == "." || name == "..") return "attachment";
    return name;
}

bool writeFile(const fs::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && written == bytes.size();
}

}  // namespace

XdgEmailComposer::XdgEmailComposer(std::string launcher, std::filesystem::path temporaryFolder,
                                   std::shared_ptr<MainQueue> mainQueue)
    : launcher_(std::move(launcher)), temporaryFolder_(std::move(temporaryFolder)), mainQueue_(std::move(mainQueue)) {}

XdgEmailComposer::~XdgEmailComposer() {
    for (const auto& folder : std::vector(folders_->paths)) folders_->remove(folder);
}

void XdgEmailComposer::Folders::remove(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    std::erase(paths, folder);
}

bool XdgEmailComposer::canSendMail() const {
    if (launcher_.find('/') != std::string::npos) return isExecutable(launcher_);
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0;;) {
        const auto colon = folders.find(':', start);
        const auto folder =
            folders.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        if (!folder.empty() && isExecutable(fs::path(folder) / launcher_)) return true;
        if (colon == std::string_view::npos) return false;
        start = colon + 1;
    }
}

std::expected<void, MailComposer::Error> XdgEmailComposer::compose(const MailMessage& message) {
    return compose(message, {});
}

std::expected<void, MailComposer::Error> XdgEmailComposer::compose(const MailMessage& message,
                                                                    std::function<void()> failedLater) {
    if (!canSendMail()) return std::unexpected(Error::cannotSendMail);
    for (const auto& recipient : message.recipients)
        if (recipient.empty() || recipient.front() == '-') return std::unexpected(Error::invalidRecipient);

    std::vector<std::string> arguments = {launcher_,       "--utf8", "--subject",
                                          message.subject, "--body", message.body};
    std::optional<fs::path> folder;
    if (!message.attachments.empty()) {
        std::string pattern = (temporaryFolder_ / "purso-mail-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return std::unexpected(Error::attachmentNotSaved);
        folder = pattern;
        folders_->paths.push_back(*folder);
        for (const auto& attachment : message.attachments) {
            const fs::path file = *folder / safeFileName(attachment.content->filename());
            if (!writeFile(file, attachment.content->data())) {
                folders_->remove(*folder);
                return std::unexpected(Error::attachmentNotSaved);
            }
            arguments.push_back("--attach");
            arguments.push_back(fs::absolute(file).string());
        }
    }
    for (const auto& recipient : message.recipients) arguments.push_back(recipient);

    // The mail program's failure (xdg-email finds none set up) is told on the main queue, where
    // the folder it was given goes at once.
    std::function<void(bool)> exited;
    if (mainQueue_)
        exited = [queue = mainQueue_, weakFolders = std::weak_ptr(folders_), folder,
                  failedLater = std::move(failedLater)](bool succeeded) {
            if (succeeded) return;
            queue->async([weakFolders, folder, failedLater] {
                auto folders = weakFolders.lock();
                if (!folders) return;
                if (folder) folders->remove(*folder);
                if (failedLater) failedLater();
            });
        };
    if (!launchDetached(std::move(arguments), std::move(exited))) {
        if (folder) folders_->remove(*folder);
        return std::unexpected(Error::launcherFailed);
    }
    return {};
}

}  // namespace purso
