// The built game run as a player's sessions go wrong, each from its reproduction.
#include "GameSession.h"
#include "engine/io/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Session {
    int exitCode = -1;
    std::string out, err;
};

std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every file under dir with its content.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        files[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? Read(e.path()) : "(folder)";
    return files;
}

// The state without the seconds of the run that printed it.
std::string SavedPart(const std::string& state) {
    const std::size_t cut = state.find(", \"resources\"");
    return cut == std::string::npos ? state : state.substr(cut);
}

constexpr long long StartTicks = 638000000000000000, TicksPerSecond = 10'000'000;

class SaveLossRunTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::path(testing::TempDir()) / ("saveloss-" + test + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The game with these arguments; limits are shell commands run first (ulimit ...),
    // the wrapper a command the game runs under (timeout ...).
    Session Game(const std::string& arguments, const std::string& limits = "", const std::string& wrapper = "") {
        const fs::path out = dir / "out.txt", err = dir / "err.txt";
        const std::string command = "sh -c \"" + limits + " exec " + wrapper + " '" + VERDALUNE_BINARY + "' " +
                                    arguments +
                                    "\" >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        Session run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Read(out);
        run.err = Read(err);
        while (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
        return run;
    }
    Session Play(double seconds, long long clockSeconds, const std::string& limits = "") {
        return Game("--headless --data-dir '" + data.string() + "' --play " + std::to_string(seconds) +
                        " --clock " + std::to_string(StartTicks + clockSeconds * TicksPerSecond),
                    limits);
    }
    fs::path SaveFile() const { return data / "userData" / "forestdefault.dat"; }

    fs::path dir;
    fs::path data = fs::path(testing::TempDir()) / "unused";
};

// A save the file system refuses: a file size limit far below a save's size,
// reported as an error (the signal it would raise ignored).
const std::string SmallDisk = "trap '' XFSZ; ulimit -f 8;";

} // namespace

TEST_F(SaveLossRunTest, ASaveMovedAsideAndNeverWrittenAgainComesBackFromTheBackup) {
    data = dir / "d";
    const Session played = Play(60, 0);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    ASSERT_EQ(Play(0, 60).exitCode, 0); // the backup now holds the same game
    std::ofstream(SaveFile(), std::ios::trunc) << "damaged";

    // Moved aside, the backup loaded, and then the disk is full at the save.
    const Session full = Play(0, 60, SmallDisk);
    EXPECT_EQ(full.exitCode, 3) << full.err;
    EXPECT_NE(full.err.find("only the backup forestdefault.dat.bak"), std::string::npos) << full.err;
    EXPECT_FALSE(fs::exists(SaveFile()));

    for (int restart = 0; restart < 2; ++restart) { // and it stays so
        const Session again = Play(0, 60);
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(SavedPart(again.out), SavedPart(played.out)) << "restart " << restart;
    }
}

TEST_F(SaveLossRunTest, ASecondGameOnTheSameDataDirectoryTouchesNothing) {
    data = dir / "d";
    ASSERT_EQ(Play(30, 0).exitCode, 0);
    // What an interrupted write of the running game may have left, or is writing now.
    const fs::path leftover = SaveFile().string() + ".tmp-Ab12Cd";
    std::ofstream(leftover) << "half a save";
    {
        Verdalune::Engine::DataDirectory running(data); // held as a running game holds it
        ASSERT_FALSE(running.Lock());
        const auto before = Snapshot(data);
        const Session second = Play(30, 30);
        EXPECT_EQ(second.exitCode, 4);
        EXPECT_TRUE(second.out.empty()) << second.out;
        EXPECT_NE(second.err.find("in use by another game (process " + std::to_string(getpid()) + ")"),
                  std::string::npos)
            << second.err;
        EXPECT_EQ(Snapshot(data), before);
    }
    // Once that game is gone the directory is free, and its leftovers are cleared.
    const Session next = Play(0, 60);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_FALSE(fs::exists(leftover));
}

TEST_F(SaveLossRunTest, SettingTheClockBackAndForthPaysNoHourTwice) {
    data = dir / "c";
    const Session played = Play(120, 0);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // Each step: a session with the clock two hours behind, then one at the right
    // time again, with no time gone by in between.
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        const Session behind = Play(0, 120 - 2 * 3600);
        const Session right = Play(0, 120);
        ASSERT_EQ(behind.exitCode, 0) << behind.err;
        ASSERT_EQ(right.exitCode, 0) << right.err;
        EXPECT_EQ(SavedPart(right.out), SavedPart(played.out)); // Water and all
    }
}

TEST_F(SaveLossRunTest, ABackupPlaceTakenByAFolderStillLetsEverySaveBeWritten) {
    data = dir / "b";
    ASSERT_EQ(Play(30, 0).exitCode, 0);
    fs::create_directories(SaveFile().string() + ".bak/kept");
    for (int session = 1; session <= 2; ++session) {
        const Session played = Play(30, 30 * session);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_NE(played.err.find("Cannot keep the previous save as a backup"), std::string::npos)
            << played.err;
        const Session loaded = Play(0, 30 * session + 30);
        EXPECT_EQ(SavedPart(loaded.out), SavedPart(played.out));
    }
    EXPECT_TRUE(fs::is_directory(SaveFile().string() + ".bak/kept")); // the player's folder stays
}

TEST_F(SaveLossRunTest, AnArtSheetWrittenToAFullDiskFailsAndLeavesNoBrokenFile) {
    const fs::path out = dir / "sheet";
    // Pictures are larger than the limit; so a picture's write fails part way.
    const Session run = Game("--art-sheet '" + out.string() + "'", "trap '' XFSZ; ulimit -f 64;");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("verdalune: Cannot write"), std::string::npos) << run.err;
    // What is there is whole: a picture ends with its end chunk, a sound is as long as it says.
    for (const auto& e : fs::directory_iterator(out)) {
        const std::string name = e.path().filename().string();
        const std::string bytes = Read(e.path());
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
        if (name.ends_with(".png")) {
            ASSERT_GE(bytes.size(), 12u) << name;
            EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND") << name;
        } else if (name.ends_with(".wav")) {
            ASSERT_GE(bytes.size(), 8u) << name;
            const auto u8 = [&](std::size_t i) {
                return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
            };
            EXPECT_EQ(u8(4) | u8(5) << 8 | u8(6) << 16 | u8(7) << 24, bytes.size() - 8) << name;
        }
    }
}

TEST_F(SaveLossRunTest, APathOptionNeverTakesTheNextOptionAsItsValue) {
    // Run where a directory named after an option would appear.
    const std::string here = "cd '" + dir.string() + "';";
    const fs::path data = dir / "d";
    const std::string clock = " --clock " + std::to_string(StartTicks);
    const struct {
        std::string arguments, option;
    } cases[] = {
        {"--headless --data-dir --clock --play 0", "--clock"},
        {"--headless --play 0 --data-dir --clock" + clock, "--clock"},
        {"--headless --data-dir --script", "--script"},
        {"--headless --data-dir '" + data.string() + "' --script --seed", "--seed"},
        {"--frames 1 --data-dir --frames", "--frames"},
        {"--art-sheet --data-dir", "--data-dir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Session run = Game(c.arguments, here);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("not the option '" + c.option + "'"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir / c.option));
        EXPECT_FALSE(fs::exists(data));
    }
    // A directory of such a name is still possible, written as a path.
    const Session named = Game("--headless --data-dir ./--clock --play 0" + clock, here);
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_TRUE(fs::exists(dir / "--clock" / "userData" / "forestdefault.dat"));
}

TEST_F(SaveLossRunTest, StandardOutputThatCannotBeWrittenIsNoSuccess) {
    data = dir / "o";
    const fs::path script = dir / "commands.txt";
    std::ofstream(script) << "frames 60\nstate\nquit\n";
    const std::string session = "--headless --data-dir '" + data.string() + "' --script '" + script.string() + "'";
    const std::string play = "--headless --data-dir '" + data.string() + "' --play 1";
    const std::string cases[] = {play + " >/dev/full", play + " >&-", session + " >/dev/full", session + " >&-"};
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        fs::remove_all(data);
        const Session run = Game(arguments);
        EXPECT_EQ(run.exitCode, 5) << run.err;
        EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
        // The game itself closed as it always does: saved, and nothing else written into.
        EXPECT_TRUE(fs::exists(SaveFile()));
        EXPECT_EQ(Read(data / "instance.lock").find('{'), std::string::npos);
    }
}

TEST_F(SaveLossRunTest, AWindowAskedForWithNoDisplayFailsAtOnceTouchingNothing) {
    // No display at all, and no video driver asked for: the video system would
    // fall back on one that draws nowhere.
    const std::string noDisplay = "unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; cd '" + dir.string() + "';";
    const fs::path data = dir / "d";
    const std::string cases[] = {"--gallery g.png --window", "--gallery g.png --window --frames 0",
                                 "--data-dir '" + data.string() + "'"};
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        // Bounded, so that a window that runs unseen fails the test instead of hanging it.
        const Session run = Game(arguments, noDisplay, "timeout 60");
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("there is no display"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(data));
        EXPECT_FALSE(fs::exists(dir / "g.png"));
    }
}

TEST_F(SaveLossRunTest, TheWindowsVsyncOptionIsOnOrOffAndNothingElse) {
    const fs::path data = dir / "d";
    const struct {
        std::string arguments, error;
    } cases[] = {
        {"--vsync maybe", "--vsync needs on or off, not 'maybe'"},
        {"--vsync", "--vsync needs a value"},
        {"--vsync OFF", "--vsync needs on or off"},
        {"--vsync off --headless", "usage:"}, // the window's alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Session run = Game("--data-dir '" + data.string() + "' " + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(data));
    }
}

TEST_F(SaveLossRunTest, AnExportedSavePlaysOnAnotherMachineAndAnImportKeepsTheSaveItReplaces) {
    data = dir / "first";
    const Session played = Play(120, 0);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const fs::path raw = dir / "forest.dat", text = dir / "forest.txt";
    const Session exported = Game("--export '" + raw.string() + "' --data-dir '" + data.string() + "'");
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(Read(raw), Read(SaveFile())) << "the save file's own bytes";
    ASSERT_EQ(Game("--export '" + text.string() + "' --text --data-dir '" + data.string() + "'").exitCode, 0);
    EXPECT_TRUE(Read(text).starts_with("Verdalune save 1 "));

    for (const fs::path& carried : {raw, text}) {
        SCOPED_TRACE(carried.filename().string());
        data = dir / ("second-" + carried.extension().string().substr(1));
        const Session own = Play(30, 0); // the other machine has a game of its own
        ASSERT_EQ(own.exitCode, 0) << own.err;
        const std::string ownSave = Read(SaveFile());
        const Session imported = Game("--import '" + carried.string() + "' --data-dir '" + data.string() + "'");
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(Read(SaveFile().string() + ".bak"), ownSave);
        // Started at the moment the first game saved: exactly that game.
        const Session next = Play(0, 120);
        ASSERT_EQ(next.exitCode, 0) << next.err;
        EXPECT_EQ(SavedPart(next.out), SavedPart(played.out));
    }
}

TEST_F(SaveLossRunTest, AnImportThatIsNoSaveOrFindsTheGameRunningChangesNothing) {
    data = dir / "d";
    ASSERT_EQ(Play(30, 0).exitCode, 0);
    const std::string save = Read(SaveFile());
    std::ofstream(dir / "garbage.dat") << "no save at all";
    std::ofstream(dir / "empty.dat");
    std::ofstream(dir / "cut.dat", std::ios::binary) << save.substr(0, save.size() / 2);
    std::ofstream(dir / "text.txt") << "Verdalune save 1 3 crc32=00000000\nAAAA\n";
    fs::create_directories(dir / "folder.dat");
    const auto before = Snapshot(data);
    for (const char* name : {"garbage.dat", "empty.dat", "cut.dat", "text.txt", "folder.dat", "missing.dat"}) {
        SCOPED_TRACE(name);
        const Session run = Game("--import '" + (dir / name).string() + "' --data-dir '" + data.string() + "'");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
        EXPECT_EQ(Snapshot(data), before);
    }
    std::ofstream(dir / "good.dat", std::ios::binary) << save;
    {
        Verdalune::Engine::DataDirectory running(data);
        ASSERT_FALSE(running.Lock());
        const auto held = Snapshot(data);
        const Session run = Game("--import '" + (dir / "good.dat").string() + "' --data-dir '" + data.string() + "'");
        EXPECT_EQ(run.exitCode, 4) << run.err;
        EXPECT_EQ(Snapshot(data), held);
    }
    const Session noSave = Game("--export '" + (dir / "x.dat").string() + "' --data-dir '" + (dir / "new").string() + "'");
    EXPECT_EQ(noSave.exitCode, 1);
    EXPECT_NE(noSave.err.find("no save yet"), std::string::npos) << noSave.err;
    EXPECT_FALSE(fs::exists(dir / "x.dat"));
}

// ---- a second hostile pass: each from its reproduction ---------------------

namespace {

// The tests run as root on the build machines, who may read and hold anything;
// the game then runs as an ordinary user, to whom the files it is given belong.
const std::string AsPlayer = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
void GiveToPlayer(const fs::path& dir) {
    if (::geteuid() != 0) return;
    [[maybe_unused]] const int ignored = ::chown(dir.c_str(), 65534, 65534);
    for (const auto& e : fs::recursive_directory_iterator(dir))
        [[maybe_unused]] const int alsoIgnored = ::lchown(e.path().c_str(), 65534, 65534);
}

std::string Kind(const fs::path& p) {
    const fs::file_status s = fs::symlink_status(p);
    if (fs::is_regular_file(s)) return "file:" + Read(p);
    if (fs::is_fifo(s)) return "pipe";
    if (fs::is_character_file(s)) return "device";
    if (fs::is_directory(s)) return "folder";
    if (fs::is_symlink(s)) return "link";
    return fs::exists(s) ? "other" : "none";
}

} // namespace

TEST_F(SaveLossRunTest, AnImportWhileTheSaveIsDamagedNeverReplacesTheGoodBackup) {
    data = dir / "d";
    ASSERT_EQ(Play(30, 0).exitCode, 0);
    ASSERT_EQ(Play(30, 60).exitCode, 0); // the backup: the first session's save
    const std::string backup = Read(SaveFile().string() + ".bak");
    const std::string other = Read(SaveFile());
    std::ofstream(dir / "other.dat", std::ios::binary) << other;
    for (const char* damage : {"bytes that are no save", "one flipped bit"}) {
        SCOPED_TRACE(damage);
        std::string bytes = other;
        if (std::string_view(damage) == "one flipped bit")
            bytes[bytes.size() / 2] ^= 0x10;
        else
            bytes = "no save at all";
        std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << bytes;
        const Session imported = Game("--import '" + (dir / "other.dat").string() + "' --data-dir '" + data.string() + "'");
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(Read(SaveFile()), other);
        EXPECT_EQ(Read(SaveFile().string() + ".bak"), backup) << "the damaged bytes took the good backup's place";
    }
}

TEST_F(SaveLossRunTest, TheLockHoldsWhateverBecomesOfItsFileAndNamesItsHolder) {
    data = dir / "d";
    ASSERT_EQ(Play(30, 0).exitCode, 0);
    auto tempDir = std::make_shared<TempDir>();
    fs::rename(data, tempDir->path() / "data");
    data = tempDir->path() / "data";
    const fs::path lockFile = data / "instance.lock";
    Verdalune::Testing::GameSession running(tempDir, {});
    running.Frames(10);
    const std::string pid = std::to_string(running.Pid());
    // No command of the game writes the lock's file (nor its other bookkeeping).
    EXPECT_EQ(running.Send("screenshot " + Verdalune::Testing::GameSession::Quoted(lockFile.string()))["ok"], false);
    const Session exported = Game("--export '" + lockFile.string() + "' --data-dir '" + data.string() + "'");
    EXPECT_EQ(exported.exitCode, 1) << exported.err;
    EXPECT_EQ(Read(lockFile), pid + "\n");

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"as it is", [] {}},
        {"emptied", [&] { std::ofstream(lockFile, std::ios::trunc); }},
        {"removed", [&] { fs::remove(lockFile); }},
        {"a folder in its place", [&] { fs::create_directories(lockFile / "x"); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        const auto before = Snapshot(data);
        const Session second = Play(30, 30);
        EXPECT_EQ(second.exitCode, 4) << second.err;
        EXPECT_NE(second.err.find("in use by another game (process " + pid + ")"), std::string::npos) << second.err;
        EXPECT_EQ(Snapshot(data), before);
        // An export would miss the running game's last half minute: refused as an import is.
        const Session export2 = Game("--export '" + (dir / "copy.dat").string() + "' --data-dir '" + data.string() + "'");
        EXPECT_EQ(export2.exitCode, 4) << export2.err;
        EXPECT_NE(export2.err.find("process " + pid), std::string::npos) << export2.err;
        EXPECT_FALSE(fs::exists(dir / "copy.dat"));
    }
    EXPECT_EQ(running.Quit(), 0);
    fs::remove_all(lockFile);
    EXPECT_EQ(Play(0, 60).exitCode, 0);
}

TEST_F(SaveLossRunTest, AGameThatCannotHoldItsDataDirectoryDoesNotPlay) {
    // A directory the player may write into but not read: it cannot be held.
    data = dir / "d";
    ASSERT_EQ(Play(30, 0).exitCode, 0);
    GiveToPlayer(data);
    const std::string save = Read(SaveFile());
    fs::permissions(data, fs::perms::owner_write | fs::perms::owner_exec);
    const Session run = Game("--headless --data-dir '" + data.string() + "' --play 30 --clock " +
                                 std::to_string(StartTicks + 60 * TicksPerSecond),
                             "", AsPlayer);
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("does not play without holding its data directory"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(Read(SaveFile()), save);
}

TEST_F(SaveLossRunTest, ASaveThatCannotBeReadForLackOfPermissionIsNoDamage) {
    data = dir / "d";
    ASSERT_EQ(Play(30, 0).exitCode, 0);
    ASSERT_EQ(Play(30, 60).exitCode, 0);
    GiveToPlayer(data);
    const auto before = Snapshot(data);
    fs::permissions(SaveFile(), fs::perms::none);
    const Session run = Game("--headless --data-dir '" + data.string() + "' --play 30 --clock " +
                                 std::to_string(StartTicks + 120 * TicksPerSecond),
                             "", AsPlayer);
    fs::permissions(SaveFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("cannot be read"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
    // Nothing moved aside, the older backup not played, nothing written (but the
    // process id of the game that held the directory meanwhile).
    EXPECT_TRUE(run.out.empty()) << run.out;
    auto after = Snapshot(data);
    after.erase("instance.lock");
    auto expected = before;
    expected.erase("instance.lock");
    EXPECT_EQ(after, expected);
}

TEST_F(SaveLossRunTest, NoWriteOfTheGameGoesOverAPipeADeviceOrItsOwnFiles) {
    data = dir / "d";
    ASSERT_EQ(Play(30, 0).exitCode, 0);
    std::ofstream(data / "settings.txt") << "AudioEnabled=1\n";
    std::ofstream(data / "analytics.jsonl") << "{\"event\": \"Game_started\"}\n";
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::vector<fs::path> targets = {pipe,
                                     data / "settings.txt",
                                     data / "analytics.jsonl",
                                     data / "instance.lock",
                                     data / "userData" / "forestdefault.dat.sum",
                                     data / "userData" / "forestdefault.dat.bak",
                                     data / "userData"};
    // A device node, where the tests may make one (root): a copy of /dev/null.
    if (::mknod((dir / "device").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0) targets.push_back(dir / "device");
    for (const fs::path& target : targets) {
        SCOPED_TRACE(target.string());
        const std::string before = Kind(target);
        const Session run = Game("--export '" + target.string() + "' --data-dir '" + data.string() + "'");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(Kind(target), before);
    }
    // A screenshot is refused the same.
    const fs::path old = data;
    auto tempDir = std::make_shared<TempDir>();
    fs::rename(data, tempDir->path() / "data");
    data = tempDir->path() / "data";
    {
        Verdalune::Testing::GameSession game(tempDir, {});
        for (fs::path target : targets) {
            if (target.parent_path() == old || target.parent_path().parent_path() == old)
                target = data / fs::relative(target, old);
            SCOPED_TRACE(target.string());
            const std::string before = Kind(target);
            EXPECT_EQ(game.Send("screenshot " + Verdalune::Testing::GameSession::Quoted(target.string()))["ok"], false);
            EXPECT_EQ(Kind(target), before);
        }
        EXPECT_EQ(game.Quit(), 0);
    }
}

TEST_F(SaveLossRunTest, TheGameNeverWritesThroughALinkOutOfItsDataDirectory) {
    auto tempDir = std::make_shared<TempDir>();
    const fs::path data = tempDir->path() / "data";
    fs::create_directories(data);
    std::ofstream(dir / "theirs-a") << "someone else's\n";
    std::ofstream(dir / "theirs-b") << "someone else's\n";
    fs::create_symlink(dir / "theirs-a", data / "instance.lock");
    fs::create_symlink(dir / "theirs-b", data / "analytics.jsonl");
    {
        Verdalune::Testing::GameSession game(tempDir, {});
        game.Frames(30); // the analytics service answers, and the first start is logged
        EXPECT_EQ(game.Quit(), 0);
    }
    EXPECT_EQ(Read(dir / "theirs-a"), "someone else's\n");
    EXPECT_EQ(Read(dir / "theirs-b"), "someone else's\n");
}

TEST_F(SaveLossRunTest, AScriptIsAFileOrAPipeAndAStreamOfNulsIsRefused) {
    data = dir / "d";
    const std::string session = "--headless --data-dir '" + data.string() + "'";
    // Bounded, so that a game reading for ever fails the test instead of hanging it.
    const Session device = Game(session + " --script /dev/zero", "", "timeout 60");
    EXPECT_EQ(device.exitCode, 2) << device.err;
    EXPECT_NE(device.err.find("neither a file nor a pipe"), std::string::npos) << device.err;
    EXPECT_FALSE(fs::exists(data));

    const Session nuls = Game(session + " </dev/zero", "", "timeout 60");
    EXPECT_EQ(nuls.exitCode, 2) << nuls.err;
    EXPECT_NE(nuls.out.find("the input is not text"), std::string::npos) << nuls.out;
    EXPECT_TRUE(fs::exists(SaveFile())) << "it closed as at the end of input";

    // A named pipe is a script: its commands are played as they come.
    const fs::path fifo = dir / "commands";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo) << "frames 2\nquit\n"; });
    const Session piped = Game(session + " --script '" + fifo.string() + "'", "", "timeout 60");
    writer.join();
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_NE(piped.out.find("\"frames\": 2"), std::string::npos) << piped.out;
}

TEST_F(SaveLossRunTest, ASignalWhileTheLibrariesStillStartClosesTheGameAsALaterOneDoes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the sanitizers the handlers wait for main, where their run-time has started";
#endif
    // SIGTERM in the first moments killed the game (143) before its handlers were
    // there; now it ends it through its close path, which saves and says so.
    data = dir / "d";
    ASSERT_EQ(Play(30, 0).exitCode, 0);
    const Session early = Play(600, 60, "export LD_PRELOAD='" VERDALUNE_RAISE_AT_START "';");
    EXPECT_EQ(early.exitCode, 0) << early.err;
    EXPECT_NE(early.err.find("Ending on SIGTERM"), std::string::npos) << early.err;
    EXPECT_NE(early.err.find("Saved game"), std::string::npos) << early.err;
}
