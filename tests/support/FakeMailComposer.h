#pragma once

#include <functional>
#include <vector>

#include "platform/MailComposer.h"

namespace purso::testing {

// Keeps every mail it is handed, as the mail program would receive it.
class FakeMailComposer final : public MailComposer {
public:
    bool canSendMail() const override { return available; }
    std::expected<void, Error> compose(const MailMessage& message) override {
        if (!available) return std::unexpected(Error::cannotSendMail);
        mails.push_back(message);
        return {};
    }

    // Keeps what runs when the mail program says afterwards that it could not take the mail.
    std::expected<void, Error> compose(const MailMessage& message, std::function<void()> failedLater) override {
        auto composed = compose(message);
        if (composed) laterFailures.push_back(std::move(failedLater));
        return composed;
    }

    bool available = true;
    std::vector<MailMessage> mails;
    std::vector<std::function<void()>> laterFailures;
};

}  // namespace purso::testing
