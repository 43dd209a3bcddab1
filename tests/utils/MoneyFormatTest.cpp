/*
 * Fixes the exact text of money amounts. GetNumberDetails splits an amount into a number text and
 * a scale word, Text gives the whole string in a chosen notation, and DigitCount and Scales are
 * the helpers tested on their own. Whether an amount gets a scale depends on the digits in its
 * text, which explains edges such as 999999.5. Small amounts are rounded, while from a million on
 * the decimals are cut.
 */
#include "utils/MoneyFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Verdalune::Utils::MoneyDetail;
using Verdalune::Utils::MoneyFormat;
using Verdalune::Utils::NumberNotation;

constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(MoneyFormat, NumberDetails) {
    // 999.999 is rounded to 1,000, but 1999999 is cut to 1.99 million. The number of decimals is
    // not fixed: 1000000 gives 1.00 and 10000000 gives 10, so trailing zeros are part of what is
    // checked.
    const struct {
        double money;
        const char* number;
        const char* scale;
    } cases[] = {
        {0.0, "0", ""},
        {5.0, "5", ""},
        {0.5, "0.50", ""},
        {12.3, "12.30", ""},
        {999.999, "1,000", ""},
        {0.00001, "0", ""},
        {0.004, "0", ""},
        {1234.4, "1,234", ""},
        {999999.0, "999,999", ""},
        {999999.5, "1,000,000", ""},  // six integer digits in its text, so no scale word
        {1000000.0, "1.00", "million"},
        {1999999.0, "1.99", "million"},
        {1234567.891, "1.23", "million"},
        {12345678.0, "12.34", "million"},
        {10000000.0, "10", "million"},
        {123456789.0, "123.45", "million"},
        {1000000000.0, "1.00", "billion"},
        {123456789012345.6, "123.45", "trillion"},
        {1e15, "1", "quadrillion"},
        {1.5e20, "150", "quintillion"},
        {1.23456789e20, "123.45", "quintillion"},
        {1.0001e21, "1", "sextillion"},
        {std::numeric_limits<double>::max(), "179.76", "uncentillion"},
        // A "-" counts as a digit in the text walk; negatives read as their magnitude.
        {-5.0, "-5", ""},
        {-0.5, "-0.50", ""},
        {-123.4, "-123.40", ""},
        {-1234567.0, "-1.23", "million"},
        {-123456789.0, "-123.45", "million"},
        {-1.5e20, "-150", "quintillion"},
        {-0.00001, "0", ""},
        {std::numeric_limits<double>::quiet_NaN(), "NaN", ""},
        {Inf, "Infinity", ""},
        {-Inf, "-Infinity", ""},
    };
    for (const auto& c : cases) {
        const MoneyDetail detail = MoneyFormat::GetNumberDetails(c.money);
        EXPECT_EQ(detail.FormattedNumber(), c.number) << "money " << c.money;
        EXPECT_EQ(detail.Scale(), c.scale) << "money " << c.money;
        // NaN is unequal even to itself, so EXPECT_EQ would fail on it. For the other amounts
        // Number is the money passed in, not the scaled figure: 1234567.891, not 1.23.
        if (std::isnan(c.money))
            EXPECT_TRUE(std::isnan(detail.Number()));
        else
            EXPECT_EQ(detail.Number(), c.money);
    }
}

TEST(MoneyFormat, DigitCountReadsTheText) {
    // With an E+ exponent the count is the exponent plus one: 1.5E+20 gives 21. Otherwise counting
    // stops at a point or comma, so 1234567.891 gives 7 and 1,5 gives 1. A negative exponent is
    // not read as one: 1E-05 gives 5, the length of the text.
    const struct {
        const char* text;
        int digits;
    } cases[] = {
        {"1.5E+20", 21}, {"1E+15", 16}, {"1234567.891", 7}, {"0.5", 1},
        {"123", 3},      {"1,5", 1},    {"1E-05", 5},       {".5", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(MoneyFormat::DigitCount(c.text), c.digits) << c.text;
}

TEST(MoneyFormat, ScaleWordsEveryThirdPower) {
    const auto& scales = MoneyFormat::Scales();
    // Powers 0, 3, 6 and so on up to 306 make 306 / 3 + 1 = 103 entries. Size, both ends and the
    // remainder check together leave no room for a gap.
    ASSERT_EQ(scales.size(), 103u);
    EXPECT_EQ(scales.begin()->first, 0);
    EXPECT_EQ(scales.rbegin()->first, 306);
    for (const auto& [power, word] : scales) EXPECT_EQ(power % 3, 0) << word;
    // Power 0 has a word, yet amounts below a million are shown with an empty scale, as the first
    // table expects for 5 and 1234.4.
    EXPECT_EQ(scales.at(0), "hundred");
    EXPECT_EQ(scales.at(6), "million");
    EXPECT_EQ(scales.at(45), "quattuordecillion");
    EXPECT_EQ(scales.at(306), "uncentillion");
}

// The other notations: below a million the game's own digits; from a million on
// the digits cut (not rounded) to two decimals, as the scale words' are.
TEST(MoneyFormat, NotationsWriteTheSameAmountTheirOwnWay) {
    // Scientific keeps one digit before the point; Engineering keeps the exponent a multiple of
    // three and so has one to three. 12345678 is 1.23e7 in the first and 12.34e6 in the second.
    // Both always write two decimals once an exponent appears, unlike the words: 10.00e6 against
    // 10 million.
    const struct {
        double money;
        const char* scientific;
        const char* engineering;
        const char* spelled;
    } cases[] = {
        {0.0, "0", "0", "0"},
        {0.5, "0.50", "0.50", "0.50"},
        {1234.4, "1,234", "1,234", "1,234"},
        {999999.0, "999,999", "999,999", "999,999"},
        {999999.5, "1,000,000", "1,000,000", "1,000,000"}, // six digits in its text: no scale yet
        {1000000.0, "1.00e6", "1.00e6", "1.00 million"},
        {1999999.0, "1.99e6", "1.99e6", "1.99 million"},
        {1450000.0, "1.45e6", "1.45e6", "1.45 million"},
        {12345678.0, "1.23e7", "12.34e6", "12.34 million"},
        {10000000.0, "1.00e7", "10.00e6", "10 million"},
        {123456789.0, "1.23e8", "123.45e6", "123.45 million"},
        {1e9, "1.00e9", "1.00e9", "1.00 billion"},
        {1e15, "1.00e15", "1.00e15", "1 quadrillion"},
        {1.5e20, "1.50e20", "150.00e18", "150 quintillion"},
        {1.23456789e20, "1.23e20", "123.45e18", "123.45 quintillion"},
        {std::numeric_limits<double>::max(), "1.79e308", "179.76e306", "179.76 uncentillion"},
        {-1234567.0, "-1.23e6", "-1.23e6", "-1.23 million"},
        {-1.5e20, "-1.50e20", "-150.00e18", "-150 quintillion"},
        {-0.00001, "0", "0", "0"},
        {Inf, "Infinity", "Infinity", "Infinity"},
        {-Inf, "-Infinity", "-Infinity", "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoneyFormat::Text(c.money, NumberNotation::Scientific), c.scientific) << c.money;
        EXPECT_EQ(MoneyFormat::Text(c.money, NumberNotation::Engineering), c.engineering) << c.money;
        EXPECT_EQ(MoneyFormat::Text(c.money, NumberNotation::SpelledOut), c.spelled) << c.money;
        // Leaving the notation out must mean Words, for Text and for GetNumberDetails alike.
        EXPECT_EQ(MoneyFormat::Text(c.money, NumberNotation::Words), MoneyFormat::Text(c.money)) << c.money;
        const MoneyDetail words = MoneyFormat::GetNumberDetails(c.money, NumberNotation::Words);
        EXPECT_EQ(words.FormattedNumber(), MoneyFormat::GetNumberDetails(c.money).FormattedNumber());
        EXPECT_EQ(words.Scale(), MoneyFormat::GetNumberDetails(c.money).Scale());
        // Exponents carry the whole text: callers joining number and scale show it unchanged.
        EXPECT_EQ(MoneyFormat::GetNumberDetails(c.money, NumberNotation::Scientific).Scale(), "");
    }
    // NaN is tested outside the table because its number needs isnan, not an equality check.
    EXPECT_TRUE(std::isnan(MoneyFormat::GetNumberDetails(std::nan(""), NumberNotation::Engineering).Number()));
    EXPECT_EQ(MoneyFormat::Text(std::nan(""), NumberNotation::Scientific), "NaN");
}

TEST(MoneyFormat, AStoredNotationThatNamesNoneIsTheDefault) {
    using Verdalune::Utils::NumberNotationFromInt;
    // These integers are the stored form, so renumbering the enum would change what an already
    // stored setting means.
    EXPECT_EQ(NumberNotationFromInt(0), NumberNotation::Words);
    EXPECT_EQ(NumberNotationFromInt(1), NumberNotation::Scientific);
    EXPECT_EQ(NumberNotationFromInt(2), NumberNotation::Engineering);
    EXPECT_EQ(NumberNotationFromInt(3), NumberNotation::SpelledOut);
    // The values just outside 0 to 3 catch a wrong bound, and the ends of the int range catch
    // arithmetic that would overflow before the check.
    for (int stored : {-1, 4, 99, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(NumberNotationFromInt(stored), NumberNotation::Words) << stored;
}

} // namespace
