#include <gtest/gtest.h>

#include "entry/ActualFormatAmountStringFormatterFactory.h"
#include "entry/AmountCellViewModel.h"
#include "entry/IcuAmountStringFormatter.h"
#include "settings/UserDefaultsSettingsStorage.h"
#include "support/InMemoryUserDefaults.h"
#include "text/LocalizedText.h"

namespace purso {
namespace {

// These texts are what ICU 72's locale data gives; a different ICU may change the currency forms.
TEST(AmountStringFormatter, PlainAndCurrencyTextsPerLocale) {
    struct Case {
        const char* locale;
        double amount;
        bool currency;
        const char* text;
    };
    const Case cases[] = {
        {"en_US", 1234567, false, "1 234 567"},
        {"en_US", 12.5, false, "12.50"},
        {"en_US", 100.0, false, "100"},
        {"en_US", 100.001, false, "100.00"},
        {"en_US", -40, false, "-40"},
        {"en_US", -0.0, false, "0"},
        {"en_US", 12345, true, "$12,345.00"},
        {"en_US", -40.5, true, "-$40.50"},
        {"ru_RU", 1234567, false, "1 234 567"},
        {"ru_RU", 12.5, false, "12,50"},
        {"ru_RU", 0.1, false, "0,10"},
        {"ru_RU", -1234.56, false, "-1 234,56"},
        {"ru_RU", 12345, true, "12\u00A0345,00\u00A0\u20BD"},
        {"de_DE", 1234567.891, false, "1 234 567,89"},
        {"de_DE", 100.001, false, "100,00"},
        {"de_DE", 12345, true, "12.345,00\u00A0\u20AC"},
        {"de_DE", -0.5, true, "-0,50\u00A0\u20AC"},
        // Grouped with spaces even where the locale groups differently or not at all.
        {"es_ES", 1234, false, "1 234"},
        {"en_US_POSIX", 1234567, false, "1 234 567"},
        {"hi_IN", 1234567, false, "12 34 567"},
        // The locale's own minus sign.
        {"sv_SE", -40, false, "\u221240"},
    };
    const IcuAmountStringFormatter formatter;
    for (const auto& c : cases)
        EXPECT_EQ(formatter.amountText(c.amount, c.currency, icu::Locale(c.locale)), c.text)
            << c.locale << " " << c.amount;
}

// Formats in a known default locale and language, and puts the process's back afterwards.
class ActualFormat : public ::testing::Test {
protected:
    void SetUp() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("de_DE"), status);
        setCurrentLanguage("en");
    }
    void TearDown() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }

    std::shared_ptr<testing::InMemoryUserDefaults> defaults =
        std::make_shared<testing::InMemoryUserDefaults>();
    UserDefaultsSettingsStorage settings{defaults};
    std::unique_ptr<ActualFormatAmountStringFormatter> formatter =
        ActualFormatAmountStringFormatterFactory(defaults).make();

private:
    icu::Locale saved_ = icu::Locale::getDefault();
};

TEST_F(ActualFormat, TheChosenFormatAppliesFromTheNextText) {
    EXPECT_EQ(formatter->amountText(12345), "12 345");
    settings.toggleSetting(SettingsScreen::Item::amountFormat);
    EXPECT_EQ(formatter->amountText(12345), "12.345,00\u00A0\u20AC");
    settings.toggleSetting(SettingsScreen::Item::amountFormat);
    EXPECT_EQ(formatter->amountText(-12.5), "-12,50");
}

TEST_F(ActualFormat, AmountRow) {
    using Sign = AmountState::Sign;
    const auto row = [&](AmountState state, bool keyboard) {
        return AmountCellViewModel::make(state, keyboard, *formatter);
    };
    const auto typed = [](Sign sign, std::initializer_list<AmountState::InputSymbol> symbols) {
        AmountState state(sign);
        for (const auto& symbol : symbols) state.input(symbol);
        return state;
    };
    using Symbol = AmountState::InputSymbol;
    const auto digit = [](int d) { return Symbol::digit(*AmountState::digitFromRawValue(d)); };
    const auto plus = Symbol::operation(AmountState::Operation::plus);

    // A new entry: nothing typed.
    EXPECT_EQ(row(AmountState(Sign::negative), true),
              (AmountCellViewModel{"0", palette::amountRed, false, std::nullopt}));
    EXPECT_EQ(row(AmountState(Sign::negative), false),
              (AmountCellViewModel{"Tap to enter an amount", palette::tertiaryLabel, true, std::nullopt}));

    EXPECT_EQ(row(typed(Sign::positive, {digit(1), digit(2), Symbol::comma(), digit(5)}), false),
              (AmountCellViewModel{"+12,50", palette::amountGreen, false, std::nullopt}));
    EXPECT_EQ(row(typed(Sign::negative, {digit(1), digit(2), digit(3), digit(4)}), false),
              (AmountCellViewModel{"-1 234", palette::amountRed, false, std::nullopt}));
    // A calculation shows even when it comes to 0 with the keypad closed.
    EXPECT_EQ(row(typed(Sign::negative, {digit(0), plus}), false),
              (AmountCellViewModel{"0", palette::amountRed, false, "0 +"}));
}

}  // namespace
}  // namespace purso
