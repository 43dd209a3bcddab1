#pragma once
// The large amounts (a million and more) a text shows, and whether each is
// written in a notation of amounts: the words form ("2.50billion"), scientific
// ("2.50e9"), engineering ("2.50e9", "250.00e6": the exponent a multiple of 3)
// or spelled out ("2.50 billion").
//
//   if (auto wrong = Testing::NotWrittenIn(text, Utils::NumberNotation::Scientific)) ADD_FAILURE() << *wrong;

#include "utils/NumberNotation.h"

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace Verdalune::Testing {

struct LargeAmount {
    std::string text, integer, suffix; // "1,234.50million": "1,234", "million"
};

inline std::vector<LargeAmount> LargeAmounts(const std::string& text) {
    static const std::regex amount(R"((\d[\d,]*)(?:\.\d\d)?(e\d+| ?[a-z]*illion))");
    std::vector<LargeAmount> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), amount); it != std::sregex_iterator(); ++it)
        found.push_back({(*it)[0].str(), (*it)[1].str(), (*it)[2].str()});
    return found;
}

// The first large amount of `text` not written in `notation`, or none.
inline std::optional<std::string> NotWrittenIn(const std::string& text, Utils::NumberNotation notation) {
    using Utils::NumberNotation;
    for (const LargeAmount& a : LargeAmounts(text)) {
        const bool exponent = a.suffix.starts_with('e');
        bool right = false;
        switch (notation) {
        case NumberNotation::Words: right = !exponent && a.suffix[0] != ' '; break;
        case NumberNotation::SpelledOut: right = !exponent && a.suffix[0] == ' '; break;
        case NumberNotation::Scientific: right = exponent && a.integer.size() == 1; break;
        case NumberNotation::Engineering:
            right = exponent && a.integer.size() <= 3 && std::stoi(a.suffix.substr(1)) % 3 == 0;
            break;
        }
        if (!right) return a.text;
    }
    // Outside the game's own words, nothing of a million or more is left in plain digits.
    if (notation != NumberNotation::Words) {
        static const std::regex plain(R"((^|[^\d.,e])(\d{1,3}(,\d{3}){2,}|\d{7,})(?![\d.]))");
        std::smatch m;
        if (std::regex_search(text, m, plain)) return m[2].str();
    }
    return std::nullopt;
}

} // namespace Verdalune::Testing
