#include <gtest/gtest.h>

#include "exchange/AmountStringExportFormatter.h"
#include "exchange/CsvExportImportDataConverter.h"
#include "model/DateFunctions.h"

namespace purso {
namespace {

TimeStamp at(int y, int mo, int d, int h, int mi, int s) {
    return *makeTimeStamp(y, mo, d, h, mi, s);
}

class ExchangeLineFormat : public ::testing::Test {
protected:
    CsvExportImportDataConverter converter;
};

TEST_F(ExchangeLineFormat, TitleLineHoldsTheFiveLocalizedTitles) {
    EXPECT_EQ(converter.makeTitleLine(), "Sum,Category,Subcategory,Note,Date");
    EXPECT_FALSE(converter.parseLine(converter.makeTitleLine()));
}

TEST_F(ExchangeLineFormat, AnEntryGoesOutAndComesBackAsFarAsTheFormatCarriesIt) {
    const PlainRecordData entry{1000, "Food, drinks", std::nullopt, "first line\nsecond line",
                                at(2024, 3, 5, 14, 7, 9) + 0.75};
    const std::string line = converter.makeLine(entry);
    EXPECT_EQ(line, "1000,Food; drinks,(null),first line second line,2024-03-05 14:07:09");

    const auto back = converter.parseLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (PlainRecordData{1000, "Food, drinks", std::nullopt, "first line second line",
                                      at(2024, 3, 5, 14, 7, 9)}));
}

TEST_F(ExchangeLineFormat, WritesAmountsAsPrintfTwoDecimalsWithoutATrailingPointZeroZero) {
    const std::pair<double, const char*> cases[] = {
        {12.5, "12.50"},       {1000, "1000"},  {-7.25, "-7.25"}, {0.001, "0"},
        {-0.001, "-0"},        {1.234, "1.23"}, {0.125, "0.12"},  // printf rounds the exact binary value half
                                                                  // to even
        {-1e9, "-1000000000"},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(AmountStringExportFormatter::string(amount), text) << amount;
}

TEST_F(ExchangeLineFormat, SubstitutionsAreReversedWhereTheyCanBe) {
    const PlainRecordData entry{-3, "a;b", "it's \"x\"", "(null)", 0};
    const std::string line = converter.makeLine(entry);
    EXPECT_EQ(line, "-3,a;b,it's 'x',(null),2001-01-01 00:00:00");
    const auto back = converter.parseLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->category, "a,b");             // a semicolon comes back as a comma
    EXPECT_EQ(back->subcategory, "it\"s \"x\"");  // apostrophes come back as double quotes
    EXPECT_EQ(back->note, std::nullopt);          // a note reading "(null)" is absent
    EXPECT_EQ(converter.makeLine({1, "", std::nullopt, "", 0}), "1,,(null),,2001-01-01 00:00:00");
    EXPECT_EQ(converter.parseLine("1,,(null),,2001-01-01 00:00:00")->note, "");  // empty, not absent
}

TEST_F(ExchangeLineFormat, ReadsOnlyLinesWithANumberAndADate) {
    const std::string date = "2024-03-05 14:07:09";
    struct Case {
        std::string line;
        std::optional<double> amount;  // nothing: the line is invalid
    };
    const Case cases[] = {
        {"12,A,(null),(null)," + date, 12},
        {"+12,A,(null),(null)," + date, 12},
        {"-0.5,A,(null),(null)," + date, -0.5},
        {"1e3,A,(null),(null)," + date, 1000},
        {"0x10,A,(null),(null)," + date, 16},  // strtod's other forms
        {"12,A,(null),(null)," + date + ",extra,fields", 12},
        {"12,A,(null),(null)," + date + "\r", 12},  // CR LF line ends
        {"12,A,(null)," + date, std::nullopt},      // four fields
        {",A,(null),(null)," + date, std::nullopt},
        {" 12,A,(null),(null)," + date, std::nullopt},
        {"12 ,A,(null),(null)," + date, std::nullopt},
        {"1 2,A,(null),(null)," + date, std::nullopt},
        {"12.5.1,A,(null),(null)," + date, std::nullopt},
        {std::string("12\0,A,(null),(null),", 15) + date, std::nullopt},
        {"", std::nullopt},
        {"12,A,(null),(null),2024-02-30 14:07:09", std::nullopt},
        {"12,A,(null),(null),2024-03-05 24:00:00", std::nullopt},
        {"12,A,(null),(null),2024-3-5 14:07:09", std::nullopt},
        {"12,A,(null),(null),2024-03-05T14:07:09", std::nullopt},
        {"12,A,(null),(null),2024-03-05 14:07:09x", std::nullopt},
        {"12,A,(null),(null),", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = converter.parseLine(c.line);
        ASSERT_EQ(parsed.has_value(), c.amount.has_value()) << c.line;
        if (parsed) {
            EXPECT_EQ(parsed->amount, *c.amount) << c.line;
            EXPECT_EQ(parsed->date, at(2024, 3, 5, 14, 7, 9)) << c.line;
            EXPECT_EQ(parsed->category, "A");
        }
    }
}

TEST_F(ExchangeLineFormat, DatesBeforeTheReferenceDateKeepTheirWholeSeconds) {
    // Fractions are dropped towards the past, also for negative time stamps.
    EXPECT_EQ(converter.makeLine({1, "A", std::nullopt, std::nullopt, -0.5}),
              "1,A,(null),(null),2000-12-31 23:59:59");
    const auto back = converter.parseLine("1,A,(null),(null),1999-07-01 08:30:00");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->date, at(1999, 7, 1, 8, 30, 0));
}

}  // namespace
}  // namespace purso
