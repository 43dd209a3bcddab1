// Start-up and memory of the built game, as separate processes:
// - process start to the first frame shown: headless (to the answer of a first
//   `screenshot`, which draws the frame and writes it), and in a window where
//   there is a display (to the log line the window's first frame writes); cold
//   (an empty art cache) and warm (the cache a first start filled);
// - the peak memory (resident set) of a ten-minute headless session, and of
//   writing the art sheets.
// The figures depend on the machine: report them with its core count (nproc).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Scratch {
    fs::path path;
    Scratch() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("verdalune-bench-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

struct Child {
    pid_t pid = -1;
    int in = -1;              // its standard input
    std::FILE* out = nullptr; // its standard output, or its standard error with watchErrors
};

// Starts the game with the art cache under `cache`; `watchErrors` reads its log instead of its answers.
Child Start(const std::vector<std::string>& args, const fs::path& cache, bool watchErrors) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
    std::vector<char*> argv;
    std::vector<std::string> all{VERDALUNE_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string cacheVar = "XDG_CACHE_HOME=" + cache.string();
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        putenv(const_cast<char*>(cacheVar.c_str()));
        dup2(toChild[0], 0);
        close(toChild[1]);
        close(fromChild[0]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        dup2(watchErrors ? devnull : fromChild[1], 1);
        dup2(watchErrors ? fromChild[1] : devnull, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    c.in = toChild[1];
    c.out = fdopen(fromChild[0], "r");
    return c;
}

bool ReadLineContaining(std::FILE* f, const std::string& text) {
    std::string line;
    for (int ch; (ch = std::fgetc(f)) != EOF;) {
        if (ch != '\n') {
            line += static_cast<char>(ch);
            continue;
        }
        if (line.find(text) != std::string::npos) return true;
        line.clear();
    }
    return false;
}

int Finish(Child& c, rusage* usage = nullptr) {
    if (c.in >= 0) close(c.in);
    int status = 0;
    rusage ignored{};
    wait4(c.pid, &status, 0, usage ? usage : &ignored);
    if (c.out) std::fclose(c.out);
    return status;
}

bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") && !(driver && std::string(driver) == "dummy");
}

// Seconds from starting the process to its first frame shown.
double OneStart(bool window, const fs::path& dir, const fs::path& cache) {
    const auto begin = Clock::now();
    bool shown = false;
    if (window) {
        Child c = Start({"--data-dir", (dir / "data").string()}, cache, true);
        shown = ReadLineContaining(c.out, "First frame shown");
        const auto end = Clock::now();
        kill(c.pid, SIGTERM); // the window closes as when the player closes it
        Finish(c);
        return shown ? std::chrono::duration<double>(end - begin).count() : -1;
    }
    Child c = Start({"--headless", "--data-dir", (dir / "data").string()}, cache, false);
    const std::string command = "screenshot " + (dir / "first.png").string() + "\n";
    if (write(c.in, command.data(), command.size()) < 0) return -1;
    shown = ReadLineContaining(c.out, "\"ok\": true");
    const auto end = Clock::now();
    Finish(c);
    return shown ? std::chrono::duration<double>(end - begin).count() : -1;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const bool window = state.range(0) != 0, warm = state.range(1) != 0;
    if (window && !HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    Scratch warmCache;
    if (warm && OneStart(window, Scratch().path, warmCache.path) < 0) {
        state.SkipWithError("the game did not show a frame");
        return;
    }
    for (auto _ : state) {
        Scratch run;
        const double seconds = OneStart(window, run.path, warm ? warmCache.path : run.path / "cold-cache");
        if (seconds < 0) {
            state.SkipWithError("the game did not show a frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToFirstFrame)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->ArgNames({"window", "warm"})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Ten minutes of frame time played headless, a screenshot at the end (the
// renderer's pictures in memory too), then quit: the process's peak resident set.
void BM_TenMinuteSessionPeakMemory(benchmark::State& state) {
    long peakKb = 0;
    for (auto _ : state) {
        Scratch run;
        Child c = Start({"--headless", "--data-dir", (run.path / "data").string()}, run.path / "cache", false);
        const std::string commands = "wait 600\nscreenshot " + (run.path / "last.png").string() + "\nquit\n";
        if (write(c.in, commands.data(), commands.size()) < 0) {
            state.SkipWithError("the game did not read its commands");
            return;
        }
        rusage usage{};
        const int status = Finish(c, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the session did not end well");
            return;
        }
        peakKb = usage.ru_maxrss;
    }
    state.counters["peakRssMB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_TenMinuteSessionPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

// Every picture and sound the game paints, written out (`--art-sheet DIR`): the
// process's peak resident set.
void BM_ArtSheetPeakMemory(benchmark::State& state) {
    long peakKb = 0;
    for (auto _ : state) {
        Scratch run;
        Child c = Start({"--art-sheet", (run.path / "sheets").string()}, run.path / "cache", false);
        rusage usage{};
        const int status = Finish(c, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the art sheets were not written");
            return;
        }
        peakKb = usage.ru_maxrss;
    }
    state.counters["peakRssMB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_ArtSheetPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
