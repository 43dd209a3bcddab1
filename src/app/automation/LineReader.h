#pragma once
// Command lines read from a file descriptor (standard input, a script) without
// ever blocking past a wake-up: while it waits for input it also waits on a
// second descriptor (the quit signal's), and says so when that one fires first.

#include <cstddef>
#include <string>
#include <vector>

namespace Verdalune::App::Automation {

class LineReader {
public:
    // `wakeFd` may be -1 (nothing wakes it). Lines longer than `maxBytes`
    // (without their line end) are read to their end and reported as too long.
    // Commands are text: at the first NUL byte the input is refused whole.
    LineReader(int fd, int wakeFd, std::size_t maxBytes);

    enum class Got {
        Line,    // `line` holds it, without its line end ("\n" or "\r\n")
        TooLong, // a line over the limit went by
        End,     // the end of input (or an input that cannot be read)
        Woken,   // the wake descriptor fired; reading again goes on where it was
        NotText, // a NUL byte came: the input is no text (say /dev/zero), and reading ends
    };
    Got Next(std::string& line);

private:
    bool Fill(); // false at the end of input
    int fd_, wakeFd_;
    std::size_t max_;
    std::vector<char> buffer_;
    std::size_t start_ = 0, end_ = 0;
    bool ended_ = false;
    // The line being gathered, kept across a wake-up.
    std::string partial_;
    bool partialTooLong_ = false, partialAny_ = false;
};

} // namespace Verdalune::App::Automation
