/*
 * Splits a line into words, turns single words into range-checked numbers and writes a word back
 * in quotes. Bad input is reported through the result's error text, so a caller has to look at
 * error first: words may already hold what was read before the fault, and value stays 0. Error
 * texts quote the input through Quote, which keeps them short and free of control characters.
 */
#include "app/automation/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace Verdalune::App::Automation {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A short, printable quote of what the caller sent, for error texts.
std::string Quote(std::string_view text) {
    constexpr std::size_t kMax = 40;
    std::string out = "'";
    for (char c : text.substr(0, kMax)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    if (text.size() > kMax) out += "...";
    return out + "'";
}

std::string NumberText(double v) {
    char buf[64];
    // Fifteen digits keep a bound such as 0.1 readable; seventeen would print 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

} // namespace

bool IsSilentLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && IsSpace(line[i])) ++i;
    // The size test comes first, so a line of nothing but spaces never reads past its end.
    return i == line.size() || line[i] == '#';
}

SplitLine SplitCommandLine(std::string_view line) {
    SplitLine out;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i == line.size()) break;
        std::string word;
        // Only the quoted form can give an empty word: "" is pushed as a word of no characters.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character is kept as it is, so \n inside quotes
                // stays two characters.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                    continue;
                }
                word += c;
            }
            if (!closed) {
                out.error = "a quoted argument is not closed";
                return out;
            }
            // "a"b is refused here; without this test it would split into the two words a and b.
            if (i < line.size() && !IsSpace(line[i])) {
                out.error = "a closing quote must end its argument";
                return out;
            }
        } else {
            while (i < line.size() && !IsSpace(line[i])) {
                if (line[i] == '"') {
                    out.error = "a quote inside a word (quote the whole argument)";
                    return out;
                }
                word += line[i++];
            }
        }
        out.words.push_back(std::move(word));
    }
    return out;
}

IntArgument ParseIntArgument(std::string_view text, std::string_view what, std::int64_t min, std::int64_t max) {
    IntArgument out;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so 12x leaves p short of end and is
    // refused. A number too big for the type is still read to its end and gets the range message
    // below.
    if (text.empty() || p != end || ec == std::errc::invalid_argument) {
        out.error = std::string(what) + " must be a whole number, not " + Quote(text);
        return out;
    }
    if (ec == std::errc::result_out_of_range || value < min || value > max) {
        out.error = std::string(what) + " must be between " + std::to_string(min) + " and " + std::to_string(max) +
                    ", not " + Quote(text);
        return out;
    }
    out.value = value;
    return out;
}

NumberArgument ParseNumberArgument(std::string_view text, std::string_view what, double min, double max) {
    NumberArgument out;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || p != end || ec == std::errc::invalid_argument) {
        out.error = std::string(what) + " must be a number, not " + Quote(text);
        return out;
    }
    // from_chars also reads inf and nan. NaN compares false with both bounds, so only the isfinite
    // test stops it.
    if (ec == std::errc::result_out_of_range || !std::isfinite(value) || value < min || value > max) {
        out.error = std::string(what) + " must be between " + NumberText(min) + " and " + NumberText(max) +
                    ", not " + Quote(text);
        return out;
    }
    out.value = value;
    return out;
}

std::string QuoteWord(std::string_view word) {
    std::string out = "\"";
    for (char c : word) {
        // Escaping just these two characters is what SplitCommandLine undoes: a"b becomes "a\"b"
        // and splits back to a"b.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace Verdalune::App::Automation
