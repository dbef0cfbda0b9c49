#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace purso {

class MainQueue;

// What a mail attachment gives the composer: its bytes and the file name to show.
class AttachmentData {
public:
    virtual ~AttachmentData() = default;
    virtual const std::string& data() const = 0;
    virtual const std::string& filename() const = 0;
};

struct MailAttachment {
    std::shared_ptr<const AttachmentData> content;
    std::string mimeType;
};

struct MailMessage {
    std::vector<std::string> recipients;
    std::string subject;
    std::string body;  // plain text
    std::vector<MailAttachment> attachments;
};

// Hands a prepared mail to the user's mail program, which lets the user edit and send it.
class MailComposer {
public:
    enum class Error {
        cannotSendMail,      // no mail program to hand the mail to
        invalidRecipient,    // an address the mail program would take for an option
        attachmentNotSaved,  // an attachment could not be written for the mail program
        launcherFailed,      // the mail program could not be started
    };

    virtual ~MailComposer() = default;
    virtual bool canSendMail() const = 0;
    // Returns once the mail is handed on; whether it is sent is not known.
    virtual std::expected<void, Error> compose(const MailMessage& message) = 0;
    // The same; and when the mail program says afterwards that it could not take the mail (none
    // is set up), `failedLater` runs once, on the main queue. Composers that cannot tell never
    // run it.
    virtual std::expected<void, Error> compose(const MailMessage& message, std::function<void()> failedLater) {
        (void)failedLater;
        return compose(message);
    }
};

// xdg-email, given the mail as separate arguments (never a shell string). Attachments are written
// to a fresh private folder ("purso-mail-*") under the temporary folder, under their file name
// with any folder part removed, for the mail program to read. The composer owns those folders:
// one is removed at once when the mail could not be handed on (xdg-email exiting with a failure,
// as it does when no mail program is set up, is seen on the main queue), and every other one
// when the composer goes (the application quitting).
class XdgEmailComposer final : public MailComposer {
public:
    // `launcher` is looked up in PATH; tests put a program of their own there. Without a main
    // queue a failure after the start is not seen.
    explicit XdgEmailComposer(std::string launcher = "xdg-email",
                              std::filesystem::path temporaryFolder = std::filesystem::temp_directory_path(),
                              std::shared_ptr<MainQueue> mainQueue = nullptr);
    ~XdgEmailComposer() override;
    XdgEmailComposer(const XdgEmailComposer&) = delete;
    XdgEmailComposer& operator=(const XdgEmailComposer&) = delete;

    bool canSendMail() const override;
    std::expected<void, Error> compose(const MailMessage& message) override;
    std::expected<void, Error> compose(const MailMessage& message, std::function<void()> failedLater) override;

private:
    // The attachment folders still there; touched on the main thread only.
    struct Folders {
        std::vector<std::filesystem::path> paths;
        void remove(const std::filesystem::path& folder);
    };

    std::string launcher_;
    std::filesystem::path temporaryFolder_;
    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<Folders> folders_ = std::make_shared<Folders>();
};

}  // namespace purso
