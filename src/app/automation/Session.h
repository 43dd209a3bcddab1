#pragma once
// A game played through the automation protocol: the composed game, booted as
// the app boots, driven one command line at a time, each answered with one JSON
// line. Nothing runs between commands: frames of 1/60 s run only when a command
// asks for them, and the device clock moves only with them and with `clock` and
// `away`, so a session repeats exactly. Taps go through the scene's real
// pointer. The only file a command writes besides the game's own is the one a
// `screenshot` names.

#include "app/Application.h"
#include "app/automation/StateFields.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune::App::Automation {

struct SessionOptions {
    std::filesystem::path dataDirectory; // required
    // The device clock's start (local date-time ticks); the real clock's reading without it.
    std::optional<std::int64_t> clockTicks;
    std::uint64_t seed = 0;
    std::optional<std::filesystem::path> artCacheDirectory;
    // How the analytics service's dependency check turns out.
    Analytics::CheckMode analytics = Analytics::CheckMode::Available;
};

class Session {
public:
    // Longer command lines are refused.
    static constexpr std::size_t MaxLineBytes = 64 * 1024;
    static constexpr std::size_t LogLinesKept = 10'000;
    // Exit codes of the process that runs a session.
    static constexpr int ExitOk = 0, ExitCannotStart = 1, ExitBadInput = 2, ExitSaveFailed = 3, ExitOutputFailed = 5;

    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the app, boots the game and runs its first frame. The analytics check
    // has answered before that frame, whatever its thread's timing, so a session
    // repeats exactly: with an available service "Game_started" is logged at the
    // same frame every time. The reason when it cannot start.
    std::optional<std::string> Start();

    struct Answer {
        std::string line;      // one JSON object, no newline
        bool closes = false;   // the session is over (quit)
        int exitCode = ExitOk; // once it is over
    };
    // The answer to one line; nothing for a blank line or a comment.
    std::optional<Answer> Handle(std::string_view line);
    // The app closing at the end of input (it saves); the exit code.
    int Close();
    bool Closed() const { return closed_; }

    Application& App() { return *app_; }
    // The fields the screens add to `state` (ScreenFields.h); a field provided
    // again takes the place of the first.
    StateFields& State() { return stateFields_; }
    // Called after every frame a command runs (the boot frames excepted).
    void SetFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
    // Frame time since the start, in seconds.
    double FrameTime() const;

private:
    struct Call;
    struct Command;
    // Every command, in the order `help` lists them.
    static const std::vector<Command>& Commands();
    Answer Dispatch(const std::vector<std::string>& words);
    Answer Background(bool pause, std::optional<std::int64_t> awayTicks, bool resume);
    Json Frames(std::int64_t count);
    void Frame();
    void BeginFrame();
    void Step();
    // Press at `at`, then `moveFrames` frames moving by `move` (none: a tap) and
    // `holdFrames` more frames held still, then the release; one frame each step.
    std::string Tap(Engine::Vector2 at, int moveFrames, Engine::Vector2 move, Json& answer, int holdFrames = 0);
    Json Key(std::string_view name);
    Json GameState();
    Json AnalyticsEvents() const;
    Json DebugOption(const std::vector<std::string>& words);
    std::optional<std::string> CheckScreenshotPath(const std::filesystem::path& path) const;
    void Keep(Engine::LogLevel level, std::string_view text);

    SessionOptions options_;
    std::deque<std::string> log_;
    std::unique_ptr<Application> app_;
    StateFields stateFields_;
    Engine::Subscription saveFailures_;
    std::optional<std::string> saveError_;
    bool closed_ = false;
    std::function<void()> frameObserver_;
};

// Reads command lines from the descriptor `input` until `quit`, the end of
// input or a quit signal (Engine::QuitSignal; it also wakes a wait for input),
// answering each on `out` (flushed line by line). The exit code. An answer that
// cannot be written ends the session as the end of input does (the game saves),
// with ExitOutputFailed unless the save failed too.
int RunSession(Session& session, int input, std::ostream& out);

} // namespace Verdalune::App::Automation
