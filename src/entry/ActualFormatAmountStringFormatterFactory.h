#pragma once

#include <memory>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "platform/UserDefaults.h"

namespace purso {

// Makes the formatter each amount-showing screen holds. They are cheap and stateless, and all
// read the one setting in the shared user defaults.
class ActualFormatAmountStringFormatterFactory {
public:
    explicit ActualFormatAmountStringFormatterFactory(std::shared_ptr<UserDefaults> userDefaults)
        : userDefaults_(std::move(userDefaults)) {}

    std::unique_ptr<ActualFormatAmountStringFormatter> make() const;

private:
    std::shared_ptr<UserDefaults> userDefaults_;
};

}  // namespace purso
