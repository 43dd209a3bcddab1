#pragma once
// The command line: every option in one table (CommandLine.cpp), from which it is
// read and checked, --help is written and a usage error names what went wrong.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune {

// What the executable does; one mode a run, picked by the options given. Each
// option names the modes it goes with (a set of these bits).
enum Mode : unsigned {
    WindowMode = 1u << 0,   // the game in a window (no mode option)
    SessionMode = 1u << 1,  // --headless: the automation protocol
    PlayMode = 1u << 2,     // --headless --play: a simple player
    MonkeyMode = 1u << 3,   // --headless --monkey: random play checking invariants
    ExportMode = 1u << 4,   // --export FILE
    ImportMode = 1u << 5,   // --import FILE
    ArtSheetMode = 1u << 6, // --art-sheet DIR
    GalleryMode = 1u << 7,  // --gallery [FILE.png]
    HelpMode = 1u << 8,     // --help
    VersionMode = 1u << 9,  // --version
    SimulateMode = 1u << 10, // --simulate: the balance simulator
};

// What the command line asked for, read and checked. Each mode reads the fields
// of its own options; the others keep these defaults.
struct CommandLine {
    Mode mode = WindowMode;
    std::string dataDir; // empty: the per-user data directory
    std::optional<std::int64_t> clockTicks;
    std::uint64_t seed = 0;
    std::string script;                  // empty: standard input
    std::string analytics = "available"; // the analytics service's dependency check outcome
    double playSeconds = 0.0;
    std::int64_t monkeyFrames = 0;
    int frames = 0; // 0: until the window is closed
    std::optional<bool> vsync; // none: the setting Vsync, else on
    std::string exportTo, importFrom;
    bool text = false;
    std::string artSheetDir;
    std::string galleryFile; // empty: the gallery only shows in its window
    bool window = false;
    int width = 540, height = 960;
    // --simulate: a forest's or strategy's name, or "all"; game hours a run; taps a second.
    std::string forest = "all", strategy = "all";
    double hours = 24, tapsPerSecond = 2;
    std::string out = "simulation";
};

struct ParsedCommandLine {
    std::optional<CommandLine> line; // none: `error` says why
    Mode mode = WindowMode;          // the mode asked for, as far as it could be told
    std::string error;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// --help: every mode's usage and every option, for standard output.
std::string HelpText();
// The usage of one mode and its options, printed after a usage error.
std::string UsageOf(Mode mode);

// Runs the mode the command line asked for; its exit code.
int RunMode(const CommandLine& line);

} // namespace Verdalune
