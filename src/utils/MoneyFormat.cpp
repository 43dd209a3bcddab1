/*
 * Turns an amount into short text in one of several notations. The work is done on the digits of
 * GeneralText's output and not by dividing, so scaled amounts are cut after two decimals, not
 * rounded. DigitCount finds the magnitude, Scales gives the word for it, and the one-argument
 * GetNumberDetails builds the word form. The overload with a notation starts from that form and
 * replaces it only for amounts large enough to have a scale word. Text joins number and scale.
 */
#include "utils/MoneyFormat.h"

#include <array>
#include <charconv>
#include <cmath>

#include "utils/NumberText.h"

namespace Verdalune::Utils {
namespace {

// The position is the meaning: entry k stands for ten to the power 3k, so "million" at 2 is 10^6.
// Inserting or removing a word shifts every later one. The last entry, 102, stands for 10^306,
// which covers the largest double at about 1.8 * 10^308.
constexpr std::array<std::string_view, 103> ScaleWords = {
    "hundred", "thousand", "million", "billion", "trillion", "quadrillion", "quintillion",
    "sextillion", "septillion", "octillion", "nonillion", "decillion", "undecillion", "duodecillion",
    "tredecillion", "quattuordecillion", "quindecillion", "sexdecillion", "septendecillion",
    "octodecillion", "novemdecillion", "vigintillion", "unvigintillion", "duovigintillion",
    "tresvigintillion", "quattuorvigintillion", "quinvigintillion", "sexvigintillion",
    "septenvigintillion", "octovigintillion", "novemvigintillion", "trigintillion", "untrigintillion",
    "duotrigintillion", "tretrigintillion", "quattuortrigintillion", "quintrigintillion",
    "sextrigintillion", "septentrigintillion", "octotrigintillion", "novemtrigintillion",
    "quadragintillion", "unquadragintillion", "duoquadragintillion", "trequadragintillion",
    "quattuorquadragintillion", "quinquadragintillion", "sexquadragintillion", "septquadragintillion",
    "octoquadragintillion", "novemquadragintillion", "quinquagintillion", "unquinquagintillion",
    "duoquinquagintillion", "trequinquagintillion", "quattuorquinquagintillion",
    "quinquinquagintillion", "sexquinquagintillion", "septquinquagintillion", "octoquinquagintillion",
    "novemquinquagintillion", "sexagintillion", "unsexagintillion", "duosexagintillion",
    "tresexagintillion", "quattuorsexagintillion", "quinsexagintillion", "sexsexagintillion",
    "septsexagintillion", "octosexagintillion", "novemsexagintillion", "septuagintillion",
    "unseptuagintillion", "duoseptuagintillion", "treseptuagintillion", "quattuorseptuagintillion",
    "quinseptuagintillion", "sexseptuagintillion", "septseptuagintillion", "octoseptuagintillion",
    "novemseptuagintillion", "octogintillion", "unoctogintillion", "duooctogintillion",
    "treoctogintillion", "quattuoroctogintillion", "quinoctogintillion", "sexoctogintillion",
    "septoctogintillion", "octooctogintillion", "novemoctogintillion", "nonagintillion",
    "unnonagintillion", "duononagintillion", "trenonagintillion", "quattuornonagintillion",
    "quinnonagintillion", "sexnonagintillion", "septnonagintillion", "octononagintillion",
    "novemnonagintillion", "centillion", "uncentillion"
};

// The leading digits of a number's general text form (at least `count` of them,
// zeros added), whatever its form: "1.23456789E+20" and "123456789" both give 123...
std::string LeadingDigits(std::string_view s, std::size_t count) {
    // Stopping at the "E" keeps the exponent's digits out. "1E+20" with a count of 3 gives "100".
    std::string digits;
    for (const char c : s.substr(0, s.find('E')))
        if (c >= '0' && c <= '9') digits += c;
    if (digits.size() < count) digits.append(count - digits.size(), '0');
    return digits;
}

} // namespace

const std::map<int, std::string>& MoneyFormat::Scales() {
    // Built once, on the first call, and shared by later calls through the returned reference.
    static const std::map<int, std::string> scales = [] {
        std::map<int, std::string> built;
        for (std::size_t k = 0; k < ScaleWords.size(); ++k) built.emplace(static_cast<int>(k) * 3, ScaleWords[k]);
        return built;
    }();
    return scales;
}

// Counts the digits before the decimal point from the text alone: "1.5E+20" gives 21, "1234567.5"
// gives 7 and "12345678" gives 8. Callers subtract one to get the power of ten.
int MoneyFormat::DigitCount(std::string_view s) {
    const auto plus = s.find('+');
    if (plus != std::string_view::npos && plus >= 1) {
        int power = 0;
        // The text after the plus is passed on because from_chars does not accept a leading "+".
        // If nothing can be parsed, power stays 0.
        const auto digits = s.substr(plus + 1);
        std::from_chars(digits.data(), digits.data() + digits.size(), power);
        return power + 1;
    }
    auto mark = s.find('.');
    if (mark == std::string_view::npos) mark = s.find(',');
    if (mark != std::string_view::npos && mark >= 1) return static_cast<int>(mark);
    return static_cast<int>(s.size());
}

MoneyDetail MoneyFormat::GetNumberDetails(double money) {
    // The text walk below counts a "-" as a digit and reads "Infinity" as digits,
    // so those get their own plain forms; a negative amount reads as its magnitude
    // with a "-" in front.
    if (!std::isfinite(money)) return MoneyDetail(money, GeneralText(money), "");
    // Recurses once, with the magnitude. An amount that rounds to zero gets no sign, so -0.001
    // reads "0" and not "-0", while Number() still returns the original value.
    if (money < 0) {
        const MoneyDetail magnitude = GetNumberDetails(-money);
        const std::string& text = magnitude.FormattedNumber();
        return MoneyDetail(money, text == "0" ? text : "-" + text, magnitude.Scale());
    }

    const std::string s = GeneralText(money);
    const int d = DigitCount(s) - 1;

    if (d < lowestScale) {
        std::string t;
        // Below a thousand two decimals are shown, unless both are zero: 5.5 reads "5.50" and 5
        // reads "5". From a thousand up to the lowest scale there are no decimals.
        if (d < 3) {
            t = FixedText(money, 2, true);
            if (t.substr(t.find('.') + 1, 2) == "00") t = FixedText(money, 0, true);
        } else {
            t = FixedText(money, 0, true);
        }
        return MoneyDetail(money, t, "");
    }

    // d is rounded down to a multiple of three to find the word, and r is how many integer digits
    // there are beyond the first. For 12345678, d is 7, the key is 6 (million) and r is 1.
    const auto scale = Scales().find((d / 3) * 3);
    const auto r = static_cast<std::size_t>(d % 3);
    std::string t;
    const auto e = s.find('E');
    if (e == std::string::npos || e < 1) {
        if (r == 0) {
            t = s.substr(0, 1) + "." + s.substr(1, 2);
        } else {
            // With r = 1, "12345678" gives "12" and ".34", so "12.34"; a fraction of ".00" is
            // dropped.
            const std::string integer = s.substr(0, r + 1);
            const std::string fraction = "." + s.substr(r + 1, 2);
            t = fraction == ".00" ? integer : integer + fraction;
        }
    } else {
        std::string m = s.substr(0, e);
        // Pads the mantissa so the cuts below have enough digits: r + 1 for the integer, two for
        // the fraction and one place for the dot, which is erased next. For 1.5E+20, r is 2 and
        // "1.5" becomes "1.5000", then "15000", then "150.00" and finally "150".
        if (m.size() < r + 4) m.append(r + 4 - m.size(), '0');
        if (const auto dot = m.find('.'); dot != std::string::npos) m.erase(dot, 1);
        t = m.substr(0, r + 1) + "." + m.substr(r + 1, 2);
        if (t.substr(t.find('.'), 3) == ".00") t = t.substr(0, t.find('.'));
    }
    return MoneyDetail(money, t, scale != Scales().end() ? scale->second : std::string());
}

// Words and non-finite amounts go straight to the plain form, and negatives are handled as there,
// with the notation passed along.
MoneyDetail MoneyFormat::GetNumberDetails(double money, Utils::NumberNotation notation) {
    using Utils::NumberNotation;
    if (notation == NumberNotation::Words || !std::isfinite(money)) return GetNumberDetails(money);
    if (money < 0) {
        const MoneyDetail magnitude = GetNumberDetails(-money, notation);
        const std::string& text = magnitude.FormattedNumber();
        return MoneyDetail(money, text == "0" ? text : "-" + text, magnitude.Scale());
    }
    const MoneyDetail words = GetNumberDetails(money);
    // An empty scale means the amount is below the lowest scale, where every notation reads the
    // same.
    if (words.Scale().empty()) return words;
    if (notation == NumberNotation::SpelledOut)
        return MoneyDetail(money, words.FormattedNumber(), " " + words.Scale());

    const std::string s = GeneralText(money);
    const int d = DigitCount(s) - 1;
    // Scientific: one integer digit; engineering: as many as bring the exponent to a multiple of three.
    const int integerDigits = notation == NumberNotation::Engineering ? d % 3 + 1 : 1;
    // For 12345678, d is 7. Engineering takes 7 % 3 + 1 = 2 integer digits and gives "12.34e6";
    // with one digit the result is "1.23e7". The exponent drops by one for each integer digit
    // beyond the first, so the value stays the same.
    const auto n = static_cast<std::size_t>(integerDigits);
    // Two digits more than the integer part are requested for the fraction, and the padding
    // guarantees they exist.
    const std::string digits = LeadingDigits(s, n + 2);
    std::string t = digits.substr(0, n) + "." + digits.substr(n, 2) + "e" + std::to_string(d - (integerDigits - 1));
    return MoneyDetail(money, std::move(t), "");
}

// No space is added here, so words give "12.34million"; the spelled-out form brings its own space
// in the scale and gives "12.34 million".
std::string MoneyFormat::Text(double money, Utils::NumberNotation notation) {
    const MoneyDetail detail = GetNumberDetails(money, notation);
    return detail.FormattedNumber() + detail.Scale();
}

} // namespace Verdalune::Utils
