#pragma once

#include "entry/ActualFormatAmountStringFormatter.h"

namespace purso {

// Formats in ICU's default locale, the user's current one.
class IcuActualFormatAmountStringFormatter final : public ActualFormatAmountStringFormatter {
public:
    IcuActualFormatAmountStringFormatter(std::shared_ptr<const AmountStringFormatGetter> getter,
                                          std::shared_ptr<const AmountStringFormatter> formatter)
        : getter_(std::move(getter)), formatter_(std::move(formatter)) {}

    const AmountStringFormatGetter& getter() const override { return *getter_; }
    const AmountStringFormatter& formatter() const override { return *formatter_; }
    std::string amountText(double amount) const override;

private:
    std::shared_ptr<const AmountStringFormatGetter> getter_;
    std::shared_ptr<const AmountStringFormatter> formatter_;
};

}  // namespace purso
