/*
 * Sends log lines to one replaceable sink, standard error by default, under a mutex shared by
 * writing and swapping. LogCapture builds on SetSink: it installs a sink that stores lines and
 * puts the previous one back when it dies.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace Verdalune::Engine {

namespace {
void StderrSink(LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so lengths are passed as precisions.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                 LogLevelName(level).data(), static_cast<int>(message.size()), message.data());
}
Log::Sink& CurrentSink() {
    static Log::Sink sink = StderrSink;
    return sink;
}
// Lines may come from other threads (a service's background check): one at a
// time, each whole. Recursive so that a sink which logs does not lock itself out.
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
} // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
    const std::lock_guard lock(SinkMutex());
    // An empty sink drops the line.
    if (CurrentSink()) CurrentSink()(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    // Taking the same lock as Write makes the swap wait for a line that another thread is still
    // delivering.
    const std::lock_guard lock(SinkMutex());
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

LogCapture::LogCapture() {
    // The sink holds this, so captures that overlap must end in reverse order; otherwise the later
    // one would restore a sink pointing at a dead capture.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back(Line{level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const {
    for (const Line& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const Line& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const Line& l : lines_)
        if (l.level == level) ++n;
    return n;
}

} // namespace Verdalune::Engine
