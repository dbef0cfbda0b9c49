// Amounts the keypad accepts against the range the exchange line reads back.
#include <gtest/gtest.h>

#include <string>

#include "entry/AmountState.h"
#include "exchange/ExportImportDataConverterImplementation.h"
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

// DISABLED: a known fault. The keypad takes amounts up to 2^63 (AmountState), but the exchange
// line refuses amounts of 2^63 cents or more (isStorableAmount), so an entry of 10^17 or more is
// saved, exported and backed up, and then silently skipped by every import and restore.
TEST(KeypadAmounts, DISABLED_EveryTypedAmountSurvivesTheExchangeLine) {
    ExportImportDataConverterImplementation converter;
    for (const std::string keys : {"92233720368547757", "100000000000000000", "9223372036854775000"}) {
        const double amount = typed(keys);
        ASSERT_NE(amount, 0) << keys << " is taken by the keypad";
        const PlainRecordData entry{amount, "Food", std::nullopt, std::nullopt, *makeTimeStamp(2024, 3, 5, 9, 0, 0)};
        const auto back = converter.parseLine(converter.makeLine(entry));
        ASSERT_TRUE(back) << keys << " is written as \"" << converter.makeLine(entry) << "\" and not read back";
        EXPECT_EQ(back->amount, amount) << keys;
    }
}

}  // namespace
}  // namespace purso::testing
