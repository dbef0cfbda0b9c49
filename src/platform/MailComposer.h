#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace purso {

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
    enum class _Error {
        cannotSendMail,      // no mail program to hand the mail to
        invalidRecipient,    // an address the mail program would take for an option
        attachmentNotSaved,  // an attachment could not be written for the mail program
        launcherFailed,      // the mail program could not be started
    };

    virtual ~MailComposer() = default;
    virtual bool canSendMail() const = 0;
    // Returns once the mail is handed on; whether it is sent is not known.
    virtual std::expected<void, _Error> compose(const MailMessage& message) = 0;
};

// xdg-email, given the mail as separate arguments (never a shell string). Attachments are written
// to a fresh private folder under the temporary folder, under their file name with any folder
// part removed, and stay there for the mail program to read.
class XdgEmailComposer final : public MailComposer {
public:
    // `launcher` is looked up in PATH; tests put a program of their own there.
    explicit XdgEmailComposer(std::string launcher = "xdg-email",
                              std::filesystem::path temporaryFolder = std::filesystem::temp_directory_path())
        : launcher_(std::move(launcher)), temporaryFolder_(std::move(temporaryFolder)) {}

    bool canSendMail() const override;
    std::expected<void, _Error> compose(const MailMessage& message) override;

private:
    std::string launcher_;
    std::filesystem::path temporaryFolder_;
};

}  // namespace purso
