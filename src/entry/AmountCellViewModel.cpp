#include "entry/AmountCellViewModel.h"

#include "text/LocalizedText.h"

namespace purso {

AmountCellViewModel AmountCellViewModel::make(const AmountState& state, bool isKeyboardOnScreen,
                                              const ActualFormatAmountStringFormatter& formatter) {
    auto expression = state.expressionText();
    const double amount = state.amount();
    if (!expression && amount == 0 && !isKeyboardOnScreen)
        return {localizedText("RecordFlow", "tapToEnterAmount"), palette::tertiaryLabel, true, std::nullopt};

    const bool isIncome = state.sign == AmountState::Sign::positive;
    std::string text = isIncome ? "+" : "";
    text += formatter.amountText(amount);
    return {std::move(text), isIncome ? palette::amountGreen : palette::amountRed, false,
            std::move(expression)};
}

}  // namespace purso
