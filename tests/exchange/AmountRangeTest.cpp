// Amounts the keypad accepts against the range the exchange line reads back.
#include <gtest/gtest.h>

#include <string>

#include "entry/AmountState.h"
#include "exchange/CsvExportImportDataConverter.h"
#include "model/DateFunctions.h"

namespace purso::testing {
namespace {

double typed(const std::string& keys) {
    AmountState state(AmountState::Sign::negative);
    for (const char key : keys) {
        if (key == '.')
            state.input(AmountState::InputSymbol::comma());
        else
            state.input(AmountState::InputSymbol::digit(*AmountState::digitFromRawValue(key - '0')));
    }
    return state.amount();
}

// The keypad and the exchange line agree on the range: an amount typed is never one that the
// import or a restore would skip.
TEST(KeypadAmounts, EveryTypedAmountSurvivesTheExchangeLine) {
    CsvExportImportDataConverter converter;
    for (const std::string keys : {"92233720368547757", "92233720368547.75", "100000000000000000", "9223372036854775000"}) {
        const double amount = typed(keys);
        if (amount == 0) continue;  // beyond the range: the keypad ignored the digits that would leave it
        const PlainRecordData entry{amount, "Food", std::nullopt, std::nullopt, *makeTimeStamp(2024, 3, 5, 9, 0, 0)};
        const auto back = converter.parseLine(converter.makeLine(entry));
        ASSERT_TRUE(back) << keys << " is written as \"" << converter.makeLine(entry) << "\" and not read back";
        EXPECT_EQ(back->amount, amount) << keys;
    }
}

}  // namespace
}  // namespace purso::testing
