#include "utils/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace Verdalune::Utils {
namespace {

// A positive number as significant digits (no trailing zeros, never empty) and
// the power of ten of the first digit.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Adds one unit in the last place; an all-nines run carries into a new leading 1.
void Increment(Decimal& d) {
    for (auto i = d.digits.size(); i-- > 0;) {
        if (d.digits[i] != '9') {
            ++d.digits[i];
            return;
        }
        d.digits[i] = '0';
    }
    d.digits.insert(d.digits.begin(), '1');
    ++d.exponent;
}

void StripTrailingZeros(Decimal& d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// The digit at index `place` of the exact decimal expansion of `magnitude`.
// A double's expansion has at most 767 significant digits, so this is exact.
char ExactDigit(double magnitude, int place) {
    constexpr int precision = 780;
    std::vector<char> buffer(precision + 16);
    std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, magnitude);
    return place == 0 ? buffer[0] : buffer[static_cast<std::size_t>(place) + 1];
}

// `magnitude` (positive, finite) to `count` significant digits, halves away from zero.
Decimal RoundSignificant(double magnitude, int count) {
    // Three guard digits decide the rounding unless they read exactly 500,
    // which may be a true half or a value just either side of it.
    // The exact decimal expansion, rounded once (as printf's %e, and several times faster).
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude, std::chars_format::scientific, count + 2);
    *written.ptr = '\0';
    std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const auto e = text.find('e');
    Decimal d;
    d.digits.push_back(text[0]);
    d.digits.append(text.substr(2, e - 2));
    d.exponent = std::atoi(buffer + e + 1);

    const std::string guard = d.digits.substr(static_cast<std::size_t>(count));
    d.digits.resize(static_cast<std::size_t>(count));
    bool up = guard > "500";
    if (guard == "500") up = ExactDigit(magnitude, count) >= '5';
    if (up) Increment(d);
    if (d.digits.size() > static_cast<std::size_t>(count)) d.digits.resize(static_cast<std::size_t>(count));
    StripTrailingZeros(d);
    return d;
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

std::string GeneralForm(double value, int precision) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0) return "0";
    const Decimal d = RoundSignificant(std::fabs(value), precision);
    const auto size = static_cast<int>(d.digits.size());
    std::string out = value < 0 ? "-" : "";
    if (d.exponent > -5 && d.exponent < precision) {
        if (d.exponent >= 0) {
            const int integerDigits = d.exponent + 1;
            for (int i = 0; i < integerDigits; ++i) out.push_back(i < size ? d.digits[static_cast<std::size_t>(i)] : '0');
            if (size > integerDigits) out.append(".").append(d.digits, static_cast<std::size_t>(integerDigits));
        } else {
            out.append("0.").append(static_cast<std::size_t>(-d.exponent - 1), '0').append(d.digits);
        }
        return out;
    }
    out.push_back(d.digits[0]);
    if (size > 1) out.append(".").append(d.digits, 1);
    out.push_back('E');
    out.push_back(d.exponent < 0 ? '-' : '+');
    const int power = std::abs(d.exponent);
    if (power < 10) out.push_back('0');
    out.append(std::to_string(power));
    return out;
}

} // namespace

std::string GeneralText(double value) { return GeneralForm(value, 15); }

std::string GeneralText(float value) { return GeneralForm(static_cast<double>(value), 7); }

std::string FixedText(double value, int decimals, bool grouped) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    // No double has a digit beyond the 340th decimal place worth showing.
    decimals = decimals < 0 ? 0 : (decimals > 340 ? 340 : decimals);

    bool zero = value == 0;
    Decimal d{"0", 0};
    if (!zero) {
        d = RoundSignificant(std::fabs(value), 15);
        // Keep the digits down to 10^-decimals; the first dropped one rounds.
        const int kept = d.exponent + decimals + 1;
        if (kept < 0) {
            zero = true;
        } else if (kept == 0) {
            zero = d.digits[0] < '5';
            d = {"1", -decimals};
        } else if (kept < static_cast<int>(d.digits.size())) {
            const bool up = d.digits[static_cast<std::size_t>(kept)] >= '5';
            d.digits.resize(static_cast<std::size_t>(kept));
            if (up) Increment(d);
            StripTrailingZeros(d);
        }
    }
    if (zero) d = {"0", 0};

    const auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
    };
    std::string integer;
    if (d.exponent < 0) {
        integer = "0";
    } else {
        for (int i = 0; i <= d.exponent; ++i) integer.push_back(digitAt(i));
    }

    std::string out = (value < 0 && !zero) ? "-" : "";
    if (grouped) {
        const auto size = integer.size();
        for (std::size_t i = 0; i < size; ++i) {
            if (i > 0 && (size - i) % 3 == 0) out.push_back(',');
            out.push_back(integer[i]);
        }
    } else {
        out.append(integer);
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int place = 1; place <= decimals; ++place) out.push_back(digitAt(d.exponent + place));
    }
    return out;
}

std::string RoundTripText(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace Verdalune::Utils
