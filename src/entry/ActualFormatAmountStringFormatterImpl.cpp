#include "entry/ActualFormatAmountStringFormatterImpl.h"

namespace purso {

std::string ActualFormatAmountStringFormatterImpl::amountText(double amount) const {
    return formatter_->amountText(amount, getter_->isCurrencyAmountFormat(), icu::Locale::getDefault());
}

}  // namespace purso
