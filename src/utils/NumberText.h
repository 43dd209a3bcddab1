#pragma once
// Numbers as text by one exact set of rules (the general form and the custom
// patterns below), so every amount reads with the same digits on every platform,
// whatever the C library's own formatting would do.
//
// Rounding: a double is first cut to 15 significant decimal digits (a float to 7),
// halves going away from zero; the custom patterns then round that decimal text
// to their decimals, halves again away from zero. So 2.675 (stored just below
// 2.675) reads 2.68, 0.125 reads 0.13 and 0.005 reads 0.01.

#include <concepts>
#include <string>

namespace Verdalune::Utils {

// General text form of a double: at most 15 significant digits, trailing zeros
// dropped; plain digits while the leading digit's power of ten lies in -4..14,
// otherwise mantissa and exponent with at least two digits ("1E+15", "1E-05",
// "1.79769313486232E+308"). Non-finite values read "NaN", "Infinity", "-Infinity";
// negative zero reads "0".
std::string GeneralText(double value);

// General text form of a float: the same rules with at most 7 significant digits,
// exponent form from 1E+07 on (0.3f gives "0.3", 130.0f gives "130").
std::string GeneralText(float value);

// Whole numbers as plain decimal digits.
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string GeneralText(T value) {
    return std::to_string(value);
}

// Fixed decimals, as the custom patterns "#,##0.00" (decimals 2, grouped),
// "#,##0" (decimals 0, grouped) and "0" (decimals 0, not grouped) write a double:
// "." before the decimals, "," between groups of three integer digits, a "-"
// only when the rounded text is not zero. Non-finite values read as in GeneralText.
std::string FixedText(double value, int decimals, bool grouped);

// Shortest text that reads back to exactly the same double (JSON number syntax).
// Non-finite values give "NaN", "Infinity", "-Infinity", which are not JSON
// numbers: callers write those as strings.
std::string RoundTripText(double value);

} // namespace Verdalune::Utils
