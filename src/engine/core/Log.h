#pragma once
// The game's log: four levels, one plain line per message. Any thread may write;
// lines reach the sink one at a time.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Exception(std::string_view message) { Write(LogLevel::Exception, message); }
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink (default: standard error); returns the previous one. The
    // old sink is not called again once this returns.
    static Sink SetSink(Sink sink);
};

// Collects every line logged while it lives (tests), restoring the old sink after.
// Read it once the threads that log have finished.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

} // namespace Verdalune::Engine
