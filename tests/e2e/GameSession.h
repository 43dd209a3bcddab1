#pragma once
// The built game run headless as a separate process, played through the
// automation protocol: command lines in, one JSON answer a line out.
//
//   GameSession game;                          // fresh data directory, pinned clock
//   game.Tap("WaterGenerator/actionButton");   // fails the test unless ok
//   nlohmann::json state = game.State();
//   EXPECT_EQ(game.Quit(), 0);                 // exit code; the game saved
//
// Standard error (the game's log) goes to a file in the data directory's
// parent, so a test can read it after the run.

#include "../support/TempDir.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Verdalune::Testing {

// Noon of 10 March 2026 in local date-time ticks: where the sessions' clocks start.
inline constexpr long long SessionClockStart = 639087408000000000LL;
inline constexpr long long TicksPerSecond = 10'000'000LL;

class GameSession {
public:
    struct Options {
        std::optional<long long> clock = SessionClockStart;
        std::vector<std::string> extraArguments;
    };

    // A session in its own fresh directory.
    GameSession() : GameSession(std::make_shared<TempDir>(), Options{}) {}
    explicit GameSession(Options options) : GameSession(std::make_shared<TempDir>(), std::move(options)) {}
    // Another session in the same directory (the game comes back to its save).
    GameSession(std::shared_ptr<TempDir> dir, Options options) : dir_(std::move(dir)) {
        std::signal(SIGPIPE, SIG_IGN); // a game that stopped is an error to report, not a crash of the test
        std::vector<std::string> args{VERDALUNE_BINARY, "--headless", "--data-dir", DataDir().string()};
        if (options.clock) {
            args.push_back("--clock");
            args.push_back(std::to_string(*options.clock));
        }
        for (auto& a : options.extraArguments) args.push_back(a);
        Spawn(args);
    }
    ~GameSession() {
        if (pid_ > 0) {
            CloseInput();
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (out_) std::fclose(out_);
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    const std::shared_ptr<TempDir>& Dir() const { return dir_; }
    pid_t Pid() const { return pid_; }
    std::filesystem::path DataDir() const { return dir_->path() / "data"; }
    std::filesystem::path SavePath() const { return DataDir() / "userData" / "forestdefault.dat"; }
    std::string Log() const {
        std::ifstream in(LogPath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Sends lines as they are (no answer is read).
    void Write(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw std::runtime_error("the game stopped reading its input");
            done += static_cast<std::size_t>(n);
        }
    }
    // The next answer line, parsed; throws when the game closed its output.
    nlohmann::json ReadAnswer() {
        std::string line;
        for (int c; (c = std::fgetc(out_)) != EOF && c != '\n';) line += static_cast<char>(c);
        if (line.empty() && std::feof(out_)) throw std::runtime_error("the game ended without an answer");
        return nlohmann::json::parse(line);
    }
    // One command and its answer, whatever it says.
    nlohmann::json Send(const std::string& command) {
        Write(command + "\n");
        return ReadAnswer();
    }
    // One command that must succeed.
    nlohmann::json Ok(const std::string& command) {
        nlohmann::json answer = Send(command);
        EXPECT_EQ(answer.value("ok", false), true) << command << " -> " << answer.dump();
        return answer;
    }

    nlohmann::json Tap(const std::string& path) { return Ok("tap " + Quoted(path)); }
    nlohmann::json State() { return Ok("state")["state"]; }
    nlohmann::json Ui(const std::string& path = {}) { return Ok(path.empty() ? "ui" : "ui " + Quoted(path))["tree"]; }
    nlohmann::json Frames(long long n) { return Ok("frames " + std::to_string(n)); }
    // The paths of the active objects matching NAME (none is not an error).
    std::vector<std::string> Find(const std::string& name) {
        return Ok("find " + Quoted(name))["paths"].get<std::vector<std::string>>();
    }
    bool Shows(const std::string& name) { return !Find(name).empty(); }
    // The text an object shows, tags stripped ("" when it has none or is not there).
    std::string Text(const std::string& path) {
        const nlohmann::json answer = Send("text " + Quoted(path));
        EXPECT_EQ(answer.value("ok", false), true) << path << " -> " << answer.dump();
        return answer.value("text", "");
    }
    // Scrolls `list` a little at a time, as a finger would, until some of `path` shows;
    // false (and a test failure) when it never does.
    bool Reveal(const std::string& path, const std::string& list = "GeneratorsListView/GeneratorList") {
        for (int tries = 0; tries < 24; ++tries) {
            const nlohmann::json target = Ui(path);
            if (target.is_null()) break;
            if (target.value("visible", false)) return true;
            const nlohmann::json area = Ui(list);
            if (area.is_null()) break;
            // Canvas units, y down: content above the list is brought down, content below up.
            const bool above = target["rect"][1].get<double>() < area["rect"][1].get<double>();
            Ok("drag " + Quoted(list) + (above ? " 0 120" : " 0 -120"));
            Frames(60); // the glide after the finger lifts
        }
        ADD_FAILURE() << path << " never showed in " << list;
        return false;
    }

    // Ends the input (the game closes as at `quit`) and waits: the exit code.
    int CloseInputAndWait() {
        CloseInput();
        return Wait();
    }
    // `quit`: its answer must be ok; the exit code.
    int Quit() {
        Ok("quit");
        return Wait();
    }
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    static std::string Quoted(const std::string& s) {
        std::string out = "\"";
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    }

private:
    std::filesystem::path LogPath() const { return dir_->path() / ("log-" + std::to_string(sessionId_) + ".txt"); }

    void Spawn(const std::vector<std::string>& args) {
        static int sessions = 0;
        sessionId_ = ++sessions;
        int toGame[2], fromGame[2];
        if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) throw std::runtime_error("no pipes");
        const std::string log = LogPath().string();
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("cannot start the game");
        if (pid_ == 0) {
            ::dup2(toGame[0], 0);
            ::dup2(fromGame[1], 1);
            if (std::FILE* err = std::fopen(log.c_str(), "w")) ::dup2(::fileno(err), 2);
            ::close(toGame[1]);
            ::close(fromGame[0]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(toGame[0]);
        ::close(fromGame[1]);
        in_ = toGame[1];
        out_ = ::fdopen(fromGame[0], "r");
    }
    void CloseInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }

    std::shared_ptr<TempDir> dir_;
    pid_t pid_ = -1;
    int in_ = -1;
    std::FILE* out_ = nullptr;
    int sessionId_ = 0;
};

} // namespace Verdalune::Testing
