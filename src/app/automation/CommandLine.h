#pragma once
// One command line of the automation protocol, split into words: separated by
// spaces (or tabs); a word with spaces is written in double quotes, inside
// which \" is a quote and \\ a backslash. The text is untrusted: anything that
// does not split cleanly is refused with the reason.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Verdalune::App::Automation {

struct SplitLine {
    std::vector<std::string> words;
    std::string error; // set when the line does not split
};
SplitLine SplitCommandLine(std::string_view line);

// The word as a command line writes it: in double quotes, with \" and \\ inside.
std::string QuoteWord(std::string_view word);

// A line that gets no answer: empty, only spaces, or a comment ("# ...").
bool IsSilentLine(std::string_view line);

// Whole numbers and finite decimals in a range; the error names the argument.
struct IntArgument {
    std::int64_t value = 0;
    std::string error;
};
IntArgument ParseIntArgument(std::string_view text, std::string_view what, std::int64_t min, std::int64_t max);
struct NumberArgument {
    double value = 0;
    std::string error;
};
NumberArgument ParseNumberArgument(std::string_view text, std::string_view what, double min, double max);

} // namespace Verdalune::App::Automation
