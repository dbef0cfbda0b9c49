#pragma once

#include <vector>

#include "platform/MailComposer.h"

namespace purso::testing {

// Keeps every mail it is handed, as the mail program would receive it.
class FakeMailComposer final : public MailComposer {
public:
    bool canSendMail() const override { return available; }
    std::expected<void, _Error> compose(const MailMessage& message) override {
        if (!available) return std::unexpected(_Error::cannotSendMail);
        mails.push_back(message);
        return {};
    }

    bool available = true;
    std::vector<MailMessage> mails;
};

}  // namespace purso::testing
