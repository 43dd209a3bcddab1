/*
 * Pins the exact strings of three number writers. GeneralText keeps up to 15 significant digits
 * for a double and 7 for a float, FixedText writes a set number of decimals with or without
 * grouping, and RoundTripText writes enough digits to read the same double back. Their styles
 * differ on purpose-built edges: 1e20 is 1E+20 in the first and 1e+20 in the last, and negative
 * zero is 0 in the first and -0 in the last. Tables cover chosen values, and a seeded random run
 * covers the rest.
 */
#include "utils/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using Verdalune::Utils::FixedText;
using Verdalune::Utils::GeneralText;
using Verdalune::Utils::RoundTripText;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberText, GeneralTextOfDoubles) {
    // Rounding to 15 digits comes before the choice of form: 999999999999999.9 rounds up to 1E+15,
    // while 999999999999999 stays plain. At the small end 0.0001 is plain and 0.00001 becomes
    // 1E-05.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {12.3, "12.3"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {999.999, "999.999"},
        {1234567.891, "1234567.891"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E+15"},
        {1e15, "1E+15"},
        {1000000000000005.0, "1.00000000000001E+15"},  // an exact half rounds away from zero
        {68279.16908930715, "68279.1690893071"},       // just below a half
        {1.5e20, "1.5E+20"},
        {1.23456789e20, "1.23456789E+20"},
        {1e100, "1E+100"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072E-308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {static_cast<double>(0.7f), "0.699999988079071"},
        {-1234.5, "-1234.5"},
        {-1e20, "-1E+20"},
        {-0.00001, "-1E-05"},
        {NaN, "NaN"},
        {Inf, "Infinity"},
        {-Inf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(GeneralText(c.value), c.text) << "value " << c.text;
}

TEST(NumberText, GeneralTextOfFloats) {
    // The argument's type decides the digits: 0.7f gives 0.7 here, but widened to double it gives
    // 0.699999988079071 in the table above. With 7 digits, 1234567 stays plain and 16777216
    // becomes 1.677722E+07.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.3f, "0.3"},
        {0.7f, "0.7"},
        {4.5f, "4.5"},
        {130.0f, "130"},
        {1.07f, "1.07"},
        {0.1f + 0.2f, "0.3"},
        {-2.5f, "-2.5"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {16777216.0f, "1.677722E+07"},
        {1e-5f, "1E-05"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(GeneralText(c.value), c.text) << "value " << c.text;
    // An int converts equally well to float and double, so without a form that takes integers this
    // call would be ambiguous.
    EXPECT_EQ(GeneralText(-42), "-42");
}

TEST(NumberText, FixedPatterns) {
    // Halves go away from zero, 2.5 to 3 and -2.5 to -3, unlike RoundHalfToEven. The value is
    // first taken to 15 digits, which is why 2.675 gives 2.68 and digits past the fifteenth become
    // zeros. A negative that rounds to nothing loses its sign: -0.001 gives 0.00.
    const struct {
        double value;
        const char* twoDecimals;  // "#,##0.00"
        const char* grouped;      // "#,##0"
        const char* plain;        // "0"
    } cases[] = {
        {0.0, "0.00", "0", "0"},
        {0.5, "0.50", "1", "1"},
        {2.5, "2.50", "3", "3"},
        {12.3, "12.30", "12", "12"},
        {0.005, "0.01", "0", "0"},
        {0.125, "0.13", "0", "0"},
        {2.675, "2.68", "3", "3"},  // stored just below 2.675; its 15 digits end in 5
        {0.004999, "0.00", "0", "0"},
        {0.006, "0.01", "0", "0"},
        {0.0006, "0.00", "0", "0"},
        {9.995, "10.00", "10", "10"},
        {999.999, "1,000.00", "1,000", "1000"},
        {1234.5, "1,234.50", "1,235", "1235"},
        {999999.5, "999,999.50", "1,000,000", "1000000"},
        {1234567.891, "1,234,567.89", "1,234,568", "1234568"},
        {1.23456789012345678e20, "123,456,789,012,346,000,000.00", "123,456,789,012,346,000,000",
         "123456789012346000000"},
        {-2.5, "-2.50", "-3", "-3"},
        {-1234.567, "-1,234.57", "-1,235", "-1235"},
        {-0.001, "0.00", "0", "0"},
        {NaN, "NaN", "NaN", "NaN"},
        {-Inf, "-Infinity", "-Infinity", "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedText(c.value, 2, true), c.twoDecimals) << "value " << c.plain;
        EXPECT_EQ(FixedText(c.value, 0, true), c.grouped) << "value " << c.plain;
        EXPECT_EQ(FixedText(c.value, 0, false), c.plain) << "value " << c.plain;
    }
    const std::string largest = FixedText(std::numeric_limits<double>::max(), 0, true);
    // The largest double has 309 integer digits, and (309 - 1) / 3 = 102 commas separate them. The
    // 24 characters checked next are 18 digits and 6 commas: the 15 significant digits, then the
    // first zeros.
    EXPECT_EQ(largest.size(), 309u + 102u);
    EXPECT_EQ(largest.substr(0, 24), "179,769,313,486,232,000,");
}

TEST(NumberText, RoundTripText) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {123.0, "123"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e20, "1e+20"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-0.0, "-0"},
        {Inf, "Infinity"},
        {NaN, "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundTripText(c.value), c.text);

    // The fixed seed gives the same bit patterns on each run, so a failure can be repeated. Raw
    // bits reach negative, tiny and huge values that an even spread over a range would hardly
    // touch.
    std::mt19937_64 bits(20261223);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t raw = bits();
        double value;
        std::memcpy(&value, &raw, sizeof value);
        // Patterns with all exponent bits set are infinities or NaNs, about 1 in 2048. They are
        // written as words, and a NaN's exact bits could not be recovered from its text.
        if (!std::isfinite(value)) continue;
        const std::string text = RoundTripText(value);
        const double back = std::strtod(text.c_str(), nullptr);
        // Bits are compared because == would accept 0.0 for -0.0.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

} // namespace
