#pragma once
// Large amounts as a short number and a scale word: 1234567 reads "1.23" and
// "million". The digits come from the general text form of the amount, cut (not
// rounded) to two decimals once a scale word applies.

#include <map>
#include <string>
#include <string_view>

#include "utils/MoneyDetail.h"
#include "utils/NumberNotation.h"

namespace Verdalune::Utils {

class MoneyFormat {
public:
    // Power of ten (0, 3, ..., 306) -> scale word ("hundred", "thousand", "million", ...).
    static const std::map<int, std::string>& Scales();
    // The smallest power of ten that gets a scale word.
    static constexpr int lowestScale = 6;

    static MoneyDetail GetNumberDetails(double money);
    // The same amount in a chosen notation: Words is GetNumberDetails(money)
    // itself. Below a million every notation gives its digits. From a million on,
    // SpelledOut keeps those digits and puts a space before the scale word;
    // Scientific and Engineering give the whole text in FormattedNumber ("1.23e6",
    // "123.45e6": two decimals, cut, not rounded, like the scale words' digits)
    // and an empty Scale.
    static MoneyDetail GetNumberDetails(double money, Utils::NumberNotation notation);
    // FormattedNumber and Scale joined, as every screen shows them.
    static std::string Text(double money, Utils::NumberNotation notation = Utils::NumberNotation::Words);

    // Integer digits of a general number text: the exponent + 1 in exponent form,
    // else the length before the first "." (or ","), else the whole length.
    static int DigitCount(std::string_view s);
};

} // namespace Verdalune::Utils
