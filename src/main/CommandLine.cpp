/*
 * Turns the program's arguments into a checked CommandLine and runs the mode they pick. Two tables
 * drive it all: Options() says what each option takes, which modes it goes with and how its value
 * is stored, and Modes() says which options pick a mode and which function runs it.
 * ParseCommandLine first collects the options, then picks the mode from their names, and only then
 * checks and stores the values; RunMode looks up the row again and calls its function. The help
 * and usage texts are built from the same tables, so a new row shows up there by itself.
 */
#include "CommandLine.h"

#include "ArtSheet.h"
#include "ExitCodes.h"
#include "Gallery.h"
#include "GameWindow.h"
#include "Headless.h"
#include "SaveTransferMode.h"
#include "SimulateMode.h"

#include "app/analytics/LocalAnalytics.h"
#include "engine/core/DateTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

namespace Verdalune {

namespace {

using Error = std::optional<std::string>;
// Stores an option's value (empty for an option without one), or says why it cannot.
using Take = Error (*)(CommandLine&, std::string_view option, std::string_view value);

// `take` runs only once the mode is known and the option is found to go with it. The views point
// at string literals, so a row owns no text.
struct Option {
    std::string_view name;
    // What follows the name: "" for none; "[X]" for a value taken only when the
    // next word is no option.
    std::string_view argument;
    // Mode values joined as bits and tested with &, so one option can go with several modes.
    unsigned modes; // the modes it goes with
    std::string_view help;
    Take take;
};

// The keys must also be names in Options(), since UsageLine looks them up there without a check.
struct ModeRow {
    Mode mode;
    // The options that pick the mode, all of them given; of the rows that fit, the one
    // with the most wins (--headless --play plays rather than opening a session).
    std::vector<std::string_view> keys;
    std::string_view summary;
    int (*run)(const CommandLine&);
};

constexpr unsigned GameModes = WindowMode | SessionMode | PlayMode | MonkeyMode;
constexpr unsigned HeadlessModes = SessionMode | PlayMode | MonkeyMode;
// Also serves as a marker: UsageLine and UsageOf leave out options whose modes equal this value,
// so an ordinary option given it would vanish from the usage texts.
constexpr unsigned AnyMode = ~0u; // --help and --version read no other option

// Longer runs would take hours of machine time; a typo rather than a wish.
constexpr double MaxPlaySeconds = 1'000'000.0;
constexpr std::int64_t MaxMonkeyFrames = 1'000'000'000;

// Reads the whole text as one number, or gives none. "12x", " 5" and "+5" are refused, as is a
// value too large for T; for an unsigned T so is "-5". For double, "inf" and "nan" do get through,
// so callers that need a finite number check for it.
template <class T> std::optional<T> Number(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Why `value` cannot be the path `option` asks for (`what`: "a directory", "a
// file"), or none. An empty value is no path, and one that starts with "--" is
// the next option taken by mistake (`--data-dir --clock` would otherwise make a
// directory named "--clock"); a path of that name is written "./--clock".
Error CheckPath(std::string_view option, std::string_view value, std::string_view what) {
    const std::string name(option), needs = name + " needs " + std::string(what);
    if (value.empty()) return needs;
    if (value.starts_with("--"))
        return needs + ", not the option '" + std::string(value) + "' (a path of that name is written ./" +
               std::string(value) + ")";
    return std::nullopt;
}

// For options whose presence is all that counts: Pick sees their names, and there is no value to
// store.
Error Nothing(CommandLine&, std::string_view, std::string_view) { return std::nullopt; }

// The field is a template argument, so each use in the table is a plain function that fits Take.
template <bool CommandLine::*Field> Error Switch(CommandLine& line, std::string_view, std::string_view) {
    line.*Field = true;
    return std::nullopt;
}

// A refused value returns before the assignment, so the field keeps its default.
template <std::string CommandLine::*Field> Error Directory(CommandLine& line, std::string_view option, std::string_view value) {
    if (auto bad = CheckPath(option, value, "a directory")) return bad;
    line.*Field = std::string(value);
    return std::nullopt;
}

template <std::string CommandLine::*Field> Error File(CommandLine& line, std::string_view option, std::string_view value) {
    if (auto bad = CheckPath(option, value, "a file")) return bad;
    line.*Field = std::string(value);
    return std::nullopt;
}

// --gallery: its picture is optional (the gallery may only show in its window).
Error GalleryFile(CommandLine& line, std::string_view option, std::string_view value) {
    // An empty value passes here, because --window may still follow; ParseCommandLine checks at
    // the end that there is a file or a window.
    return value.empty() ? std::nullopt : File<&CommandLine::galleryFile>(line, option, value);
}

Error Play(CommandLine& line, std::string_view, std::string_view value) {
    const auto seconds = Number<double>(value);
    // The finite check has to come first: a NaN compares false with both limits and would slip
    // through the range check below.
    if (!seconds || !std::isfinite(*seconds))
        return "--play needs a number of seconds, not '" + std::string(value) + "'";
    if (*seconds < 0.0 || *seconds > MaxPlaySeconds)
        return "--play must be between 0 and 1000000 seconds, not " + std::string(value);
    line.playSeconds = *seconds;
    return std::nullopt;
}

Error Clock(CommandLine& line, std::string_view, std::string_view value) {
    const auto ticks = Number<std::int64_t>(value);
    if (!ticks || *ticks < 0 || *ticks > Engine::DateTime::MaxTicks)
        return "--clock needs a tick count between 0 and " + std::to_string(Engine::DateTime::MaxTicks);
    line.clockTicks = *ticks;
    return std::nullopt;
}

// Reading into an unsigned 64-bit number refuses a minus sign and anything above the limit named
// in the message, so no value wraps round.
Error Seed(CommandLine& line, std::string_view, std::string_view value) {
    const auto seed = Number<std::uint64_t>(value);
    if (!seed) return "--seed needs a whole number from 0 to 18446744073709551615";
    line.seed = *seed;
    return std::nullopt;
}

Error Monkey(CommandLine& line, std::string_view, std::string_view value) {
    const auto frames = Number<std::int64_t>(value);
    if (!frames || *frames < 1 || *frames > MaxMonkeyFrames)
        return "--monkey needs a number of frames from 1 to " + std::to_string(MaxMonkeyFrames);
    line.monkeyFrames = *frames;
    return std::nullopt;
}

Error Analytics(CommandLine& line, std::string_view, std::string_view value) {
    // The parsed mode is used only as a check; the text itself is stored.
    if (!Analytics::ParseCheckMode(value))
        return "--analytics must be " + std::string(Analytics::CheckModeChoices) + ", not '" + std::string(value) + "'";
    line.analytics = std::string(value);
    return std::nullopt;
}

Error Frames(CommandLine& line, std::string_view, std::string_view value) {
    const auto frames = Number<int>(value);
    if (!frames || *frames < 0) return "--frames needs a whole number of frames (0: until the window is closed)";
    line.frames = *frames;
    return std::nullopt;
}

// A number from `low` to `high` (above `low` when `open`), or why not.
template <double CommandLine::*Field, int Low, int High, bool Open>
Error Bounded(CommandLine& line, std::string_view option, std::string_view value) {
    const auto number = Number<double>(value);
    // `Open` decides whether Low itself is allowed: --hours 0 is refused, while --taps-per-second
    // 0 is accepted. High is allowed in both cases. NaN and infinity are caught by the finite
    // check.
    if (!number || !std::isfinite(*number) || *number < Low || *number > High || (Open && *number <= Low))
        return std::string(option) + " needs a number " + (Open ? "above " : "from ") + std::to_string(Low) +
               (Open ? " and at most " : " to ") + std::to_string(High) + ", not '" + std::string(value) + "'";
    line.*Field = *number;
    return std::nullopt;
}

// Only an empty name is refused here; whether the name is a known one is not checked at this
// point.
template <std::string CommandLine::*Field> Error Word(CommandLine& line, std::string_view option, std::string_view value) {
    if (value.empty()) return std::string(option) + " needs a name";
    line.*Field = std::string(value);
    return std::nullopt;
}

Error Vsync(CommandLine& line, std::string_view, std::string_view value) {
    if (value != "on" && value != "off") return "--vsync needs on or off, not '" + std::string(value) + "'";
    line.vsync = value == "on";
    return std::nullopt;
}

Error Size(CommandLine& line, std::string_view, std::string_view value) {
    // Splits at the first small x: "540x960" gives 540 and 960. In "540x960x2" the second part is
    // "960x2", which Number refuses, and without an x both sides count as missing.
    const auto x = value.find('x');
    const auto width = x == std::string_view::npos ? std::nullopt : Number<int>(value.substr(0, x));
    const auto height = x == std::string_view::npos ? std::nullopt : Number<int>(value.substr(x + 1));
    if (!width || !height || *width < 90 || *height < 160 || *width > 4096 || *height > 4096)
        return "--size needs WIDTHxHEIGHT from 90x160 to 4096x4096 (for example 540x960)";
    line.width = *width;
    line.height = *height;
    return std::nullopt;
}

// One line per option. Mode options come first, in the order --help lists them.
const std::vector<Option>& Options() {
    // Built at the first call and never changed after, so the pointers that Find hands out stay
    // good for the rest of the run.
    static const std::vector<Option> table = {
        {"--headless", "", HeadlessModes, "plays without a window (the protocol, --play or --monkey)", Nothing},
        {"--play", "SECONDS", PlayMode, "seconds of play at 60 frames a second, 0 to 1000000 (0 prints the state as loaded)", Play},
        {"--monkey", "FRAMES", MonkeyMode, "random taps for FRAMES frames, the game's invariants checked after every frame", Monkey},
        {"--export", "FILE", ExportMode, "writes the save to FILE (the save file's own bytes, or with --text as text)", File<&CommandLine::exportTo>},
        {"--import", "FILE", ImportMode, "checks the save in FILE whole and puts it in place (the one it replaces is kept as the backup)", File<&CommandLine::importFrom>},
        {"--art-sheet", "DIR", ArtSheetMode, "writes contact sheets of every picture (PNG) and every sound (WAV) into DIR", Directory<&CommandLine::artSheetDir>},
        {"--gallery", "[FILE.png]", GalleryMode, "draws the interface toolkit's widget gallery into FILE.png (or shows it with --window)", GalleryFile},
        {"--simulate", "", SimulateMode, "plays the rules by strategies without screens and writes milestones, balances and a report", Nothing},
        {"--help", "", AnyMode, "prints this help", Nothing},
        {"--version", "", AnyMode, "prints the version", Nothing},
        {"--data-dir", "DIR", GameModes | ExportMode | ImportMode, "where the game keeps its files (default ~/.local/share/verdalune; created when missing)", Directory<&CommandLine::dataDir>},
        {"--clock", "TICKS", HeadlessModes, "starts the device clock at this local date-time tick count; it moves only with the frames", Clock},
        {"--seed", "N", SessionMode | MonkeyMode | SimulateMode, "seeds the game's random numbers (default 0)", Seed},
        {"--script", "FILE", SessionMode, "reads the commands from FILE instead of standard input; the session quits at its end", File<&CommandLine::script>},
        {"--analytics", "MODE", SessionMode, "the analytics check's outcome: available (default), unavailable, failing or throwing", Analytics},
        {"--text", "", ExportMode, "exports the save as text (base64 under a header with its length and checksum)", Switch<&CommandLine::text>},
        {"--frames", "N", WindowMode | GalleryMode, "closes the window after N frames (for checks and measurements)", Frames},
        {"--vsync", "on|off", WindowMode, "whether frames wait for the display's refresh (default: the setting Vsync in settings.txt, else on)", Vsync},
        {"--window", "", GalleryMode, "shows the gallery in a window (its last frame is saved to FILE.png)", Switch<&CommandLine::window>},
        {"--size", "WxH", GalleryMode, "the gallery's size in pixels (default 540x960)", Size},
        {"--forest", "F", SimulateMode, "the forest the runs start in: Regular, Burning, Storm, Mangroves, Silent, Fairy, Lakes, Mountain or all (default)", Word<&CommandLine::forest>},
        {"--strategy", "NAME", SimulateMode, "how the simulated player plays: cheapest, payback, knowledge-first, forester or all (default)", Word<&CommandLine::strategy>},
        {"--hours", "H", SimulateMode, "game hours a run, above 0 and at most 1000 (default 24)", Bounded<&CommandLine::hours, 0, 1000, true>},
        {"--taps-per-second", "R", SimulateMode, "the simulated player's taps a second, 0 to 60 (default 2)", Bounded<&CommandLine::tapsPerSecond, 0, 60, false>},
        {"--out", "DIR", SimulateMode, "where the simulator writes milestones.csv, balances.csv and report.html (default: simulation)", Directory<&CommandLine::out>},
    };
    return table;
}

int PrintHelp(const CommandLine&) {
    std::fputs(HelpText().c_str(), stdout);
    return ExitCode::Ok;
}

int PrintVersion(const CommandLine&) {
    std::printf("verdalune %s\n", VERDALUNE_VERSION);
    return ExitCode::Ok;
}

// One line per mode; --help lists them in this order.
const std::vector<ModeRow>& Modes() {
    // The window row must stay first and without keys: Pick starts from it when no mode option is
    // given, RowOf falls back to it, and HelpText puts "usage:" in front of it.
    static const std::vector<ModeRow> table = {
        {WindowMode, {}, "opens the game in a window (the default)", RunGameWindow},
        {SessionMode, {"--headless"}, "plays without a window: one protocol command a line in, one JSON answer a line out (docs/automation.md)", RunSession},
        {PlayMode, {"--headless", "--play"}, "a simple player plays as the app does, saves, and prints the state as one JSON line", RunPlay},
        {MonkeyMode, {"--headless", "--monkey"}, "random play checking the game's invariants, then one JSON report line", RunMonkey},
        {ExportMode, {"--export"}, "copies the save out, with the game closed", RunSaveTransfer},
        {ImportMode, {"--import"}, "puts a save in place, with the game closed; the next start plays it", RunSaveTransfer},
        {ArtSheetMode, {"--art-sheet"}, "writes every picture and sound the game makes into a folder", RunArtSheet},
        {GalleryMode, {"--gallery"}, "the interface toolkit's widgets in their states", RunGallery},
        {SimulateMode, {"--simulate"}, "the balance simulator: the rules played by strategies, as fast as they allow", RunSimulate},
        {HelpMode, {"--help"}, "prints this help", PrintHelp},
        {VersionMode, {"--version"}, "prints the version", PrintVersion},
    };
    return table;
}

// Names must match exactly, so "--seed=5" is not found and ends up as an unknown argument.
const Option* Find(std::string_view name) {
    for (const Option& o : Options())
        if (o.name == name) return &o;
    return nullptr;
}

const ModeRow& RowOf(Mode mode) {
    for (const ModeRow& row : Modes())
        if (row.mode == mode) return row;
    return Modes().front();
}

// --help and --version win over any other mode: `verdalune --headless --help` helps.
const ModeRow& Pick(std::span<const std::string_view> given) {
    const auto has = [&](std::string_view name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    // --help is looked for first, so it wins when both are given. Both rows need a key, since
    // front() is called on their lists.
    for (Mode first : {HelpMode, VersionMode})
        if (has(RowOf(first).keys.front())) return RowOf(first);
    // Starts from the window row, which has no keys. For --headless --play the session row wins
    // with one key, then the play row with two. On a tie the earlier row stays: --export with
    // --import picks export, and --import is then refused as not going with it.
    const ModeRow* best = &Modes().front();
    for (const ModeRow& row : Modes())
        if (!row.keys.empty() && std::all_of(row.keys.begin(), row.keys.end(), has) && row.keys.size() > best->keys.size())
            best = &row;
    return *best;
}

std::string Synopsis(const Option& o) {
    std::string text(o.name);
    if (!o.argument.empty()) text += " " + std::string(o.argument);
    return text;
}

// "verdalune --headless --play SECONDS [--data-dir DIR] [--clock TICKS]"
std::string UsageLine(const ModeRow& row) {
    std::string line = "verdalune";
    // Find gives null for an unknown name, so a key without its own row in Options() would crash
    // here.
    for (std::string_view key : row.keys) line += " " + Synopsis(*Find(key));
    if (row.mode == HelpMode || row.mode == VersionMode) return line;
    // The keys are already in the line, so they are left out of the bracketed options.
    for (const Option& o : Options())
        if ((o.modes & row.mode) && o.modes != AnyMode &&
            std::find(row.keys.begin(), row.keys.end(), o.name) == row.keys.end())
            line += " [" + Synopsis(o) + "]";
    return line;
}

std::string OptionLine(const Option& o) {
    std::string line = "  " + Synopsis(o);
    // Help texts start at column 22, or two spaces after a longer synopsis: "  --seed N" is padded
    // from 10 to 22, while "  --taps-per-second R" has 21 characters and grows to 23.
    line.resize(std::max<std::size_t>(line.size() + 2, 22), ' ');
    return line + std::string(o.help) + "\n";
}

// What a mode's options are called in a message: its key options, or the window.
std::string NameOf(const ModeRow& row) {
    if (row.keys.empty()) return "the game's window";
    std::string name;
    for (std::string_view key : row.keys) name += (name.empty() ? "" : " ") + std::string(key);
    return name;
}

} // namespace

// Works in two passes because an option can only be judged once the mode is known, and the mode
// depends on all the names. That makes the order of the options free: --play 5 --headless means
// the same as --headless --play 5. The first error ends the parse, and `mode` is set even then.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine result;
    struct Given {
        const Option* option;
        std::string_view value;
    };
    std::vector<Given> given;
    std::vector<std::string_view> names;
    std::string error;
    // Starts at 1, since argv[0] is the program's own name.
    for (int i = 1; i < argc && error.empty(); ++i) {
        const std::string_view arg = argv[i];
        const Option* o = Find(arg);
        if (!o) {
            error = "unknown argument '" + std::string(arg) + "'";
            break;
        }
        std::string_view value;
        if (o->argument.starts_with("[")) {
            // A following word that starts with "--" is left for the next round, so --gallery
            // --window gives an empty value and two options.
            if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) value = argv[++i];
        } else if (!o->argument.empty()) {
            // The next word is taken whatever it looks like; for paths, CheckPath later refuses
            // one that starts with "--".
            if (i + 1 >= argc) error = std::string(arg) + " needs a value";
            else value = argv[++i];
        }
        // Repeating is refused even for options without a value, so no later value silently
        // replaces an earlier one.
        if (std::find(names.begin(), names.end(), arg) != names.end()) error = std::string(arg) + " given twice";
        given.push_back({o, value});
        names.push_back(arg);
    }
    // Picked before the error is returned, from the names read so far: --simulate --bogus reports
    // its error with the simulate mode set.
    const ModeRow& mode = Pick(names);
    result.mode = mode.mode;
    if (!error.empty()) {
        result.error = std::move(error);
        return result;
    }
    CommandLine line;
    line.mode = mode.mode;
    // Returns before any value is checked, so --play abc --help still prints the help. An unknown
    // argument or a missing value has already returned as an error above.
    if (mode.mode == HelpMode || mode.mode == VersionMode) {
        result.line = std::move(line);
        return result;
    }
    for (const Given& g : given) {
        // Tested before `take`, so a misplaced option is reported as misplaced even if its value
        // is bad too. --play alone leaves the window mode, and the hint names --headless --play.
        if (!(g.option->modes & mode.mode)) {
            // Name the mode it does go with, when that is one mode option away.
            std::string hint;
            // The first mode that fits gives the hint and later ones are passed over: for --clock
            // with the window that is --headless.
            for (const ModeRow& other : Modes())
                if ((g.option->modes & other.mode) && hint.empty())
                    hint = " (it goes with " + NameOf(other) + ")";
            result.error = std::string(g.option->name) + " does not go with " + NameOf(mode) + hint;
            return result;
        }
        if (auto bad = g.option->take(line, g.option->name, g.value)) {
            result.error = std::move(*bad);
            return result;
        }
    }
    // Can only be checked after the loop, as the file and --window may come in either order.
    if (mode.mode == GalleryMode && line.galleryFile.empty() && !line.window) {
        result.error = "--gallery needs FILE.png, --window or both";
        return result;
    }
    // Handed over only when every option was accepted; an error returns earlier and leaves
    // result.line as it was.
    result.line = std::move(line);
    return result;
}

std::string HelpText() {
    std::string text = "Verdalune " VERDALUNE_VERSION ": an idle game in which a forest spirit grows forests.\n\n";
    for (const ModeRow& row : Modes()) {
        if (row.mode == HelpMode || row.mode == VersionMode) continue;
        // The seven spaces are as wide as "usage: ", which lines up the later modes under the
        // first.
        text += (row.mode == Modes().front().mode ? "usage: " : "       ") + UsageLine(row) + "\n";
        text += "           " + std::string(row.summary) + "\n";
    }
    text += "\noptions:\n";
    for (const Option& o : Options()) text += OptionLine(o);
    // These codes are typed out by hand and not taken from ExitCodes.h, so a change to the codes
    // must be made here as well.
    text += "\nexit codes: 0 done; 1 the data directory cannot be used, or a save to export or import cannot be\n"
            "read or written; 2 bad arguments, or a window asked for where there is no display; 3 the save could\n"
            "not be written; 4 another game holds the data directory; 5 standard output could not be written;\n"
            "6 the monkey found an invariant broken.\n";
    return text;
}

std::string UsageOf(Mode mode) {
    const ModeRow& row = RowOf(mode);
    std::string text = "usage: " + UsageLine(row) + "\n  " + std::string(row.summary) + "\n";
    // Unlike the usage line, this list keeps the mode's key options, so their help is shown too.
    // For the help and version modes no option passes the test and the list stays empty.
    for (const Option& o : Options())
        if ((o.modes & mode) && o.modes != AnyMode) text += OptionLine(o);
    return text + "verdalune --help lists every mode.\n";
}

// Relies on `mode` being set, as ParseCommandLine does; a mode without a row would open the game's
// window through RowOf's fallback.
int RunMode(const CommandLine& line) { return RowOf(line.mode).run(line); }

} // namespace Verdalune
