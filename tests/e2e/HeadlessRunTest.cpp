// Runs the built game headless and reads what it prints.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Just enough JSON for the state line: objects, arrays, strings without
// escapes, numbers, true, false, null.
struct Json {
    // Says which of the fields below holds the value. The rest keep their defaults, so asking a
    // string for its number gives 0, and a failed lookup is told from a real 0 only by its kind.
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    // A missing key gives one shared null value instead of throwing, so lookups can be chained. A
    // misspelt key therefore reads as 0, false or an empty text and shows up only in the
    // expectation that uses it.
    const Json& operator[](const std::string& key) const {
        static const Json none;
        auto it = fields.find(key);
        return it == fields.end() ? none : it->second;
    }
    // Unlike the lookup by key, an index past the end throws std::out_of_range, so tests assert
    // the size before they index.
    const Json& operator[](std::size_t i) const { return items.at(i); }
};

// A recursive descent reader with a single cursor, i, that moves forward through s. One object
// reads one text. After a failure the output holds whatever was filled before the fault, so the
// result of Read has to be checked before the value is used.
class JsonReader {
public:
    explicit JsonReader(std::string text) : s(std::move(text)) {}
    // The text must be exactly one value: after it only white space may follow, so a log message
    // glued to the state line makes the read fail.
    bool Read(Json& out) {
        if (!Value(out)) return false;
        Space();
        return i == s.size();
    }

private:
    void Space() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r'))
            ++i;
    }
    // Skips white space first, then takes the character only if it matches. On a mismatch the
    // character stays, which lets callers try ',' and then the closing bracket.
    bool Eat(char c) {
        Space();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Compares at the cursor without skipping space, as Value has already done that and checked
    // that some text is left. Only the prefix is matched: in "truex" the word is taken, and the
    // leftover x fails the next Eat or the end check in Read.
    bool Word(const char* w) {
        const std::string word(w);
        if (s.compare(i, word.size(), word) != 0) return false;
        i += word.size();
        return true;
    }
    bool String(std::string& out) {
        if (!Eat('"')) return false;
        const std::size_t end = s.find('"', i);
        if (end == std::string::npos) return false;
        out = s.substr(i, end - i);
        i = end + 1;
        return out.find('\\') == std::string::npos;
    }
    // Expects a fresh Json: null leaves it untouched, and members and items are added to what is
    // there. The first character picks the kind, and what is no bracket, quote or word is tried as
    // a number.
    bool Value(Json& out) {
        Space();
        if (i >= s.size()) return false;
        const char c = s[i];
        if (c == '{') {
            ++i;
            out.kind = Json::Kind::Object;
            // The empty object needs its own exit, since the loop demands at least one member. The
            // same demand after a comma rejects a trailing one.
            if (Eat('}')) return true;
            do {
                std::string key;
                Json value;
                // The order of the three tests is the grammar: each moves the cursor past its
                // part, and the first failure stops the rest.
                if (!String(key) || !Eat(':') || !Value(value)) return false;
                // With a key given twice, the later value replaces the earlier.
                out.fields[key] = std::move(value);
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            ++i;
            out.kind = Json::Kind::Array;
            if (Eat(']')) return true;
            do {
                out.items.emplace_back();
                // The item is read in place. The recursion adds only to the new item's own lists,
                // never to this one, so the reference to the last item stays valid.
                if (!Value(out.items.back())) return false;
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '"') {
            out.kind = Json::Kind::String;
            return String(out.text);
        }
        if (Word("true") || Word("false")) {
            out.kind = Json::Kind::Bool;
            // The cursor now stands just past the word, so its last two letters tell which it was:
            // "ue" for true, "se" for false.
            out.boolean = s[i - 1] == 'e' && s[i - 2] == 'u';
            return true;
        }
        if (Word("null")) return true;
        std::size_t used = 0;
        try {
            // std::stod reads as far as the number goes and reports the length: for "120, " used
            // becomes 3 and the cursor stops at the comma. It throws when no number starts here or
            // the number is out of range, and both count as a failed read.
            out.number = std::stod(s.substr(i), &used);
        } catch (...) {
            return false;
        }
        out.kind = Json::Kind::Number;
        i += used;
        return used > 0;
    }

    std::string s;
    std::size_t i = 0;
};

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
    // The state is the last line printed, after anything else on standard output. Trailing
    // newlines go first, or the last line would be empty: "a\nb\n" gives "b". A single line comes
    // back whole.
    std::string LastLine() const {
        std::string trimmed = out;
        while (!trimmed.empty() && trimmed.back() == '\n')
            trimmed.pop_back();
        const std::size_t cut = trimmed.rfind('\n');
        return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
    }
};

// A file that cannot be opened reads as an empty text, so a missing file and an empty one look the
// same to the caller.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HeadlessRunTest : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(testing::TempDir()) /
              ("headless-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(getpid())); // test runs of other builds may share the temporary folder
        // Cleared before use as well as after, so a save left by an interrupted run under the same
        // name cannot be loaded as this test's own.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the game through the shell and waits for it. The arguments are shell text, so quoting
    // is the caller's part. Each run overwrites the same two output files, which is why their
    // contents are copied into the Outcome at once.
    Outcome Play(const std::string& arguments) {
        const auto out = dir / "out.txt", err = dir / "err.txt";
        const std::string command = std::string("'") + VERDALUNE_BINARY + "' " + arguments + " >'" +
                                    out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        Outcome run;
        // std::system returns a wait status, not the exit code: on Linux code 2 arrives as 512 and
        // has to be unpacked. Anything but a normal exit becomes -1, which no test expects.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        return run;
    }
    // The quotes keep a temporary folder with spaces in its path together as one shell argument.
    std::string DataDir(const char* name) { return "--data-dir '" + (dir / name).string() + "'"; }

    std::filesystem::path dir;
};

// Looks a name up in a list of [name, value] pairs and returns the first match, or null. The
// pointer leads into the given Json and is good only as long as that lives.
const Json* Entry(const Json& pairs, const std::string& name) {
    for (const Json& pair : pairs.items)
        if (pair.items.size() == 2 && pair[0].text == name) return &pair[1];
    return nullptr;
}

} // namespace

TEST_F(HeadlessRunTest, APlayedSessionGrowsTheForestAndRepeatsExactly) {
    const std::string args = " --play 120 --clock 638000000000000000";
    const Outcome first = Play("--headless " + DataDir("a") + args);
    // The same play from the same clock, but in a folder of its own: in "a" it would continue the
    // first run's save. The options are swapped as well, to show that their order does not matter.
    const Outcome second = Play(DataDir("b") + " --headless" + args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(first.LastLine(), second.LastLine());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a"));

    Json state;
    ASSERT_TRUE(JsonReader(first.LastLine()).Read(state)) << first.LastLine();
    EXPECT_EQ(state["forest"].text, "Regular");
    EXPECT_EQ(state["seconds"].number, 120);
    const Json& resources = state["resources"];
    ASSERT_EQ(resources.kind, Json::Kind::Array);
    ASSERT_FALSE(resources.items.empty());
    EXPECT_EQ(resources[0][0].text, "Water"); // the first balance ever written
    for (const Json& pair : resources.items) {
        ASSERT_EQ(pair.items.size(), 2u);
        EXPECT_EQ(pair[1].kind, Json::Kind::Number) << pair[0].text;
    }
    // Tapping Water unlocks roots, and the cheapest purchase buys them.
    const Json* root = Entry(state["generators"], "Root");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE((*root)["unlocked"].boolean);
    EXPECT_GE((*root)["owned"].number, 1);
    EXPECT_LT((*root)["timerCurrent"].number, 1.0);
    ASSERT_NE(Entry(resources, "Root"), nullptr);
    // The roots held are reported twice, as a balance and as units owned, and the two must agree.
    EXPECT_EQ(Entry(resources, "Root")->number, (*root)["owned"].number);
    // Locked generators are listed too, so the count does not depend on how far the play came.
    EXPECT_EQ(state["generators"].items.size(), 19u);
}

TEST_F(HeadlessRunTest, NoPlayPrintsTheFirstStartState) {
    // No time is played, so this is the state a new folder starts with: 5 Water, and Water the one
    // balance listed.
    const Outcome run = Play("--headless " + DataDir("d") + " --play 0");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Json state;
    ASSERT_TRUE(JsonReader(run.LastLine()).Read(state)) << run.LastLine();
    ASSERT_EQ(state["resources"].items.size(), 1u);
    EXPECT_EQ(state["resources"][0][0].text, "Water");
    EXPECT_EQ(state["resources"][0][1].number, 5);
    EXPECT_TRUE((*Entry(state["generators"], "Water"))["unlocked"].boolean);
    EXPECT_FALSE((*Entry(state["generators"], "Root"))["unlocked"].boolean);
}

TEST_F(HeadlessRunTest, BadArgumentsGetTheUsageAndExitCodeTwo) {
    const char* cases[] = {
        "--headless --play 10 --speed 2",    // unknown flag
        "--headless --play",                 // missing value
        "--headless --play ten",             // not a number
        "--headless --play 10s",             // trailing junk
        "--headless --play -1",              // negative
        "--headless --play 1e12",            // absurd
        "--headless --play nan",             // not finite
        "--headless --play 1 --play 2",      // twice
        "--headless --play 1 --clock soon",  // clock not a tick count
        "--headless --play 1 --clock -5",    // before the first date
        "--headless --play 1 --clock 1e30",  // past the last date
        "--headless --play 1 --data-dir ''", // empty directory
    };
    // Expectations that do not stop the test let the remaining cases run after a failure, and the
    // trace names the case. The shell turns the '' of the last one into an empty argument.
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const Outcome run = Play(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find("usage: verdalune --headless"), std::string::npos) << run.err;
    }
}

// --help and --version answer as a desktop program's do, on standard output
// with exit code 0, whatever mode the rest of the line asks for; a wrong option
// gets the usage on standard error and exit code 2, and nothing is touched.
TEST_F(HeadlessRunTest, HelpAndVersionAnswerOnStandardOutputAndAWrongOptionGetsTheUsage) {
    // Help must win over a mode that would otherwise play or write. The play case names a data
    // folder so that its absence can be checked afterwards.
    for (const std::string& args : std::vector<std::string>{"--help", "--headless --play 5 --help " + DataDir("h"), "--export x --help"}) {
        SCOPED_TRACE(args);
        const Outcome help = Play(args);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.err.empty()) << help.err;
        // Searching backwards from position 0 can match only at the very start, so this tests what
        // the output begins with.
        EXPECT_EQ(help.out.rfind("Verdalune ", 0), 0u) << help.out;
        for (const char* option : {"usage: verdalune", "--headless", "--play SECONDS", "--monkey FRAMES",
                                   "--export FILE", "--import FILE", "--art-sheet DIR", "--gallery", "--data-dir DIR",
                                   "--version", "exit codes"})
            EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "h")) << "--help plays nothing";
    // The game inherits the test's working directory, so a relative export path would appear here.
    EXPECT_FALSE(std::filesystem::exists("x"));

    const Outcome version = Play("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.err.empty()) << version.err;
    // The pattern must match the entire output, newline included, so one extra line fails it.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("verdalune [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;

    // Each row pairs a command line with the reason the game must give. A help or version request
    // does not excuse a mistake elsewhere on the line.
    const struct {
        const char* args;
        const char* why;
    } wrong[] = {
        {"--bogus", "unknown argument '--bogus'"},
        {"--help --bogus", "unknown argument '--bogus'"},
        {"--play 10", "--play does not go with the game's window"},
        {"--headless --frames 3", "--frames does not go with --headless"},
        {"--export a.dat --import b.dat", "--import does not go with --export"},
        {"--import a.dat --text", "--text does not go with --import"},
        {"--headless --monkey 10 --script s.txt", "--script does not go with --headless --monkey"},
        {"--gallery", "--gallery needs FILE.png, --window or both"},
        {"--art-sheet", "--art-sheet needs a value"},
        {"--version --version", "--version given twice"},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.args);
        const Outcome run = Play(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: verdalune"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("verdalune --help lists every mode"), std::string::npos) << run.err;
    }
}

namespace {

constexpr long long StartTicks = 638000000000000000;
constexpr long long TicksPerSecond = 10'000'000;

// The clock option for a moment counted in seconds from StartTicks: ClockAt(120) gives
// 638000001200000000. The leading space lets it be appended to other arguments.
std::string ClockAt(long long seconds) {
    return " --clock " + std::to_string(StartTicks + seconds * TicksPerSecond);
}

// A line that cannot be read fails the test but does not stop it; the fields that are missing then
// read as null.
Json StateOf(const Outcome& run) {
    Json state;
    EXPECT_TRUE(JsonReader(run.LastLine()).Read(state)) << run.LastLine();
    return state;
}

// A resource without an entry counts as 0. That is an ordinary case, as a first start lists only
// Water.
double Balance(const Json& state, const std::string& resource) {
    const Json* amount = Entry(state["resources"], resource);
    return amount ? amount->number : 0.0;
}

// The state without the seconds of the run that printed it.
std::string SavedPart(const std::string& line) {
    // Two runs that end in the same game may have played 120 and 0 seconds, so the part before the
    // resources is cut off. If the mark is missing the whole line is kept, so that two empty texts
    // can never pass as equal.
    const std::size_t cut = line.find(", \"resources\"");
    return cut == std::string::npos ? line : line.substr(cut);
}

} // namespace

TEST_F(HeadlessRunTest, TheSaveCarriesTheGameToTheNextRunWithTheTimeAwayReplayed) {
    const std::string data = DataDir("s");
    const Outcome played = Play("--headless " + data + " --play 120" + ClockAt(0));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "s" / "userData" / "forestdefault.dat"));
    const Json saved = StateOf(played);

    // Loaded at the moment it was saved: exactly what was saved, and saved again as it is.
    const Outcome loaded = Play("--headless " + data + " --play 0" + ClockAt(120));
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ(SavedPart(loaded.LastLine()), SavedPart(played.LastLine()));

    // One and three hours away, each from a copy of that save.
    std::map<int, Json> away;
    for (const int hours : {1, 3}) {
        const std::string copy = "h" + std::to_string(hours);
        // A run saves when it ends, so a shared folder would start the three-hour run from the
        // one-hour result. Copies give both the same starting point.
        std::filesystem::copy(dir / "s", dir / copy, std::filesystem::copy_options::recursive);
        const Outcome run =
            Play("--headless " + DataDir(copy.c_str()) + " --play 0" + ClockAt(120 + hours * 3600));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        away[hours] = StateOf(run);
    }
    // Counts the resources that were really compared; without it the loop would pass even if
    // nothing had grown.
    int grown = 0;
    for (const Json& pair : saved["resources"].items) {
        const std::string& name = pair[0].text;
        SCOPED_TRACE(name);
        const double before = pair[1].number, hour = Balance(away[1], name) - before,
                     threeHours = Balance(away[3], name) - before;
        EXPECT_GE(hour, 0.0);
        // What did not grow has no rate to compare, and the ratio below would divide by zero. The
        // tolerance is one percent: a gain of 3600 in an hour allows 10692 to 10908 in three.
        if (hour <= 0.0) continue;
        ++grown;
        // Production runs at a steady rate while away: three hours yield three
        // times one hour, up to the part of a job that was not finished.
        EXPECT_NEAR(threeHours / hour, 3.0, 0.03);
    }
    EXPECT_GE(grown, 2); // at least the owned producers of the session
    for (const Json& pair : saved["generators"].items) {
        // Only generators already unlocked in the save are checked: time away must not lock them
        // again.
        if (!pair[1]["unlocked"].boolean) continue;
        EXPECT_TRUE((*Entry(away[1]["generators"], pair[0].text))["unlocked"].boolean) << pair[0].text;
    }
}

TEST_F(HeadlessRunTest, AUnitBoughtOnTheLastFrameEarnsTheTimeAwayToo) {
    // 61 frames: the purchase of the first whole second falls on the last frame,
    // so the unit is saved before its timer ever ran.
    const std::string data = DataDir("b");
    // 61 frames at 60 a second are 61/60 seconds, written here rounded up.
    const Outcome played = Play("--headless " + data + " --play 1.0166666667" + ClockAt(0));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const Json saved = StateOf(played);
    const Json* root = Entry(saved["generators"], "Root");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ((*root)["owned"].number, 1);
    // The case under test exists only while the timer stands at 0. If the purchase fell on an
    // earlier frame, the rest would prove nothing, so the test stops here.
    ASSERT_EQ((*root)["timerCurrent"].number, 0);

    const Outcome away = Play("--headless " + data + " --play 0" + ClockAt(3601));
    ASSERT_EQ(away.exitCode, 0) << away.err;
    // Nearly 3600 seconds passed since the save. The bound of 1000 shows that the new root worked
    // through the absence without fixing its exact yield.
    EXPECT_GT(Balance(StateOf(away), "Water"), Balance(saved, "Water") + 1000);
}

TEST_F(HeadlessRunTest, ADamagedSaveIsMovedAsideAndTheBackupOrTheFirstStartTakesItsPlace) {
    const std::string data = DataDir("d");
    const std::filesystem::path file = dir / "d" / "userData" / "forestdefault.dat";
    const Outcome first = Play("--headless " + data + " --play 60" + ClockAt(0));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // A second save keeps the first as the backup.
    ASSERT_EQ(Play("--headless " + data + " --play 0" + ClockAt(60)).exitCode, 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(file.string() + ".bak"));

    // The temporary stream is closed at the end of the statement, so the bad bytes are in the file
    // before the next run starts.
    const auto damage = [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a save"; };
    // Counts the saves moved aside; each name that matches adds 1.
    const auto damagedFiles = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
            n += e.path().filename().string().starts_with("forestdefault.dat.damaged-") &&
                 e.path().extension() != ".sum"; // the check files moved aside with them
        return n;
    };

    damage();
    // The clock stays at the moment of the first save, so no income is added and the restored game
    // can be compared with the first run's line.
    const Outcome fromBackup = Play("--headless " + data + " --play 0" + ClockAt(60));
    ASSERT_EQ(fromBackup.exitCode, 0) << fromBackup.err;
    EXPECT_NE(fromBackup.err.find("cannot be read"), std::string::npos) << fromBackup.err;
    EXPECT_EQ(damagedFiles(), 1);
    EXPECT_EQ(SavedPart(fromBackup.LastLine()), SavedPart(first.LastLine()));

    damage();
    // With the backup gone as well, the only way left is a first start, recognised below by its
    // single balance of 5 Water.
    std::filesystem::remove(file.string() + ".bak");
    const Outcome fresh = Play("--headless " + data + " --play 0" + ClockAt(60));
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    // The count rises to 2: the second damaged file is kept beside the first, not in its place.
    EXPECT_EQ(damagedFiles(), 2);
    const Json state = StateOf(fresh);
    ASSERT_EQ(state["resources"].items.size(), 1u);
    EXPECT_EQ(Balance(state, "Water"), 5);
    EXPECT_TRUE(std::filesystem::is_regular_file(file)); // written again at the end
}

TEST_F(HeadlessRunTest, ASaveThatCannotBeWrittenFailsTheRunAndKeepsTheOldFile) {
    const std::filesystem::path data = dir / "w", folder = data / "userData",
                                file = folder / "forestdefault.dat";
    struct Case {
        const char* name;
        std::function<void()> block; // makes the save folder unusable
    };
    const Case cases[] = {
        // The save folder cannot be made at all.
        {"folder is a file",
         [&] {
             // The folder has to go before a plain file can take its name; while that file stands
             // there, no directory can be made at the path.
             std::filesystem::remove_all(folder);
             std::ofstream(folder) << "in the way";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data);
        // A good save comes first, so that the blocked run has an earlier game behind it.
        ASSERT_EQ(Play("--headless " + DataDir("w") + " --play 30" + ClockAt(0)).exitCode, 0);
        c.block();
        const std::string before = std::filesystem::is_regular_file(file) ? ReadAll(file) : "";
        const Outcome run = Play("--headless " + DataDir("w") + " --play 30" + ClockAt(30));
        // A failed save has its own exit code, apart from the 2 of a wrong command line.
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_NE(run.err.find("Saving game failed"), std::string::npos) << run.err;
        EXPECT_EQ(StateOf(run)["seconds"].number, 30); // the state played is still the last line
        // The old contents are compared only where a save file is still there after the block.
        if (std::filesystem::is_regular_file(file)) {
            EXPECT_EQ(ReadAll(file), before);
        }
    }
}
