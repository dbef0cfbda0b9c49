#include "entry/IcuActualFormatAmountStringFormatter.h"

namespace purso {

std::string IcuActualFormatAmountStringFormatter::amountText(double amount) const {
    return formatter_->amountText(amount, getter_->isCurrencyAmountFormat(), icu::Locale::getDefault());
}

}  // namespace purso
