#include "app/automation/LineReader.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace Verdalune::App::Automation {

namespace {
constexpr std::size_t ChunkBytes = 64 * 1024;
}

LineReader::LineReader(int fd, int wakeFd, std::size_t maxBytes)
    : fd_(fd), wakeFd_(wakeFd), max_(maxBytes), buffer_(ChunkBytes) {}

bool LineReader::Fill() {
    if (ended_) return false;
    start_ = end_ = 0; // everything buffered was taken into the line
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true; // nothing yet: wait again
        ended_ = true;
        return false;
    }
}

LineReader::Got LineReader::Next(std::string& line) {
    for (;;) {
        // What is buffered first: a line already here is taken without waiting.
        const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(start_);
        const auto stop = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto newline = std::find(begin, stop, '\n');
        if (std::find(begin, newline, '\0') != newline) {
            // An endless stream of them would otherwise be one line read for ever.
            ended_ = true;
            start_ = end_ = 0;
            partial_.clear();
            partialTooLong_ = partialAny_ = false;
            return Got::NotText;
        }
        const auto take = static_cast<std::size_t>(newline - begin);
        // Up to one byte past the limit is kept, so a "\r" can still be dropped.
        const std::size_t room = max_ + 1 - std::min(partial_.size(), max_ + 1);
        partial_.append(begin, begin + static_cast<std::ptrdiff_t>(std::min(take, room)));
        partialTooLong_ = partialTooLong_ || take > room;
        partialAny_ = partialAny_ || take > 0;
        start_ += take;
        if (newline != stop) {
            ++start_;
            break;
        }
        pollfd waits[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = ::poll(waits, wakeFd_ >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready > 0 && wakeFd_ >= 0 && (waits[1].revents & POLLIN)) return Got::Woken;
        if (ready < 0 || !Fill()) {
            if (!partialAny_) return Got::End;
            break; // a last line without its line end
        }
    }
    line = std::move(partial_);
    bool tooLong = partialTooLong_;
    partial_.clear();
    partialTooLong_ = partialAny_ = false;
    if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
    tooLong = tooLong || line.size() > max_;
    return tooLong ? Got::TooLong : Got::Line;
}

} // namespace Verdalune::App::Automation
