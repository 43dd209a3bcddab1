// The automation protocol itself, through the built game: what a bad line gets,
// time and the clock, pausing, screenshots, settings, closing and coming back.
#include "GameSession.h"

#include "engine/io/SettingsStore.h"

#include <fstream>
#include <string>

namespace {

using Verdalune::Testing::GameSession;
using Verdalune::Testing::SessionClockStart;
using Verdalune::Testing::TicksPerSecond;
using nlohmann::json;

// Frames since the start as the protocol counts them (boot frame included).
double TimeAfter(long long frames) { return static_cast<double>(frames) / 60.0; }

// One game takes the whole list in turn, so a line that ended it or left an extra answer behind
// would spoil the cases after it. The checks after the loop then prove from the frame count, the
// clock and the disk that the refusals had no effect.
TEST(Protocol, BadLinesAreRefusedWithAReasonAndTheGameGoesOn) {
    GameSession game;
    TempDir elsewhere;
    // The paths go in unquoted, so a temporary directory with a space in its name would be split
    // into two arguments and refused for that instead. The screenshot targets cover a directory, a
    // missing parent and three files inside the game's own data directory.
    const std::string cases[] = {
        "bogus",
        "FRAMES 1",
        "frames",
        "frames 0",
        "frames 10000001",
        "frames 1.5",
        "frames 1 2",
        "frames x",
        "wait -1",
        "wait nan",
        "wait 1e9",
        "tap",
        "tap a//b",
        "tap /",
        "tap NoSuchObject",
        "tapat 1081 10",
        "tapat 10 -1",
        "tapat 10",
        "drag CompositionRoot 10",
        "drag NoSuchObject 0 10",
        "ui NoSuchObject",
        "text CompositionRoot",
        "find",
        "clock 1e300",
        "clock -1e11", // before the calendar's first day
        "away inf",
        "pause now",
        "state please",
        "screenshot",
        "screenshot \"\"",
        "screenshot " + elsewhere.path().string(),
        "screenshot " + (elsewhere.path() / "missing" / "shot.png").string(),
        "screenshot " + (game.DataDir() / "settings.txt").string(),
        "screenshot " + game.SavePath().string(),
        "screenshot " + (game.DataDir() / "userData" / "statistics.txt").string(),
        "log -1",
        "log 10001",
        "settings all",
        "analytics x",
        "debug AddResources",
        "debug Add_Water_1 2",
        "\"not closed",
        "tap a\"b\"",
        "tap \"a\"b",
        std::string(70 * 1024, 'x'),
        "quit now",
    };
    for (const std::string& line : cases) {
        // Cut to 60 characters because one case is 70 * 1024 characters long and would flood a
        // failure message.
        SCOPED_TRACE(line.substr(0, 60));
        const json answer = game.Send(line);
        EXPECT_EQ(answer["ok"], false);
        // Has to be an ASSERT: the conversion to a string below throws when the value is missing
        // or of another type.
        ASSERT_TRUE(answer["error"].is_string());
        const std::string error = answer["error"];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // Nothing of it ran a frame, moved the clock or wrote a file it must not.
    EXPECT_DOUBLE_EQ(game.Frames(1)["time"].get<double>(), TimeAfter(2));
    // A clock step of 0 moves nothing and so just reads the clock. Two frames have run, the boot
    // frame and the one above. Multiplying before dividing rounds down once, on the total, instead
    // of once per frame.
    EXPECT_EQ(game.Ok("clock 0")["clock"].get<long long>(), SessionClockStart + 2 * TicksPerSecond / 60);
    // Also catches a refused screenshot that created the "missing" directory on its way to
    // failing.
    EXPECT_EQ(elsewhere.EntryCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(game.SavePath()));
    EXPECT_EQ(game.Quit(), 0);
}

TEST(Protocol, BlankLinesAndCommentsGetNoAnswerAndQuotedArgumentsKeepTheirSpaces) {
    GameSession game;
    // Write reads no answer. Were one of these four lines answered, the Send below would pick up
    // that answer in place of its own and the count of 3 would not match.
    game.Write("\n   \n# a comment\n  # another\n");
    EXPECT_EQ(game.Send("frames 3")["frames"], 3) << "the next answer is the frames one";
    const json quoted = game.Send("find \"Composition Root\"");
    EXPECT_EQ(quoted["paths"], json::array()) << "one name with a space, matching nothing";
    EXPECT_EQ(game.Ok("find \"CompositionRoot\"")["paths"], json::array({"CompositionRoot"}));
    const json all = game.Ok("find *")["paths"];
    ASSERT_GE(all.size(), 2u);
    // Tree order: the roots as the scene has them, each before its children.
    EXPECT_EQ(all[0], "Canvas");
    // Entry 0 is the canvas itself, so the walk starts at 1 and expects canvas descendants until
    // the composition root turns up. The size test comes first in the condition so that a missing
    // root ends the loop at the end of the list, where the check below reports it.
    std::size_t composition = 1;
    while (composition < all.size() && all[composition] != "CompositionRoot") {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(all[composition].get<std::string>().rfind("Canvas/", 0), 0u) << all[composition];
        ++composition;
    }
    EXPECT_LT(composition, all.size()) << "the composition root follows the canvas and everything under it";
    const json under = game.Ok("find CompositionRoot/*")["paths"];
    EXPECT_FALSE(under.empty()) << "the game handler's timers live on the composition root";
    for (const auto& path : under) EXPECT_EQ(path.get<std::string>().rfind("CompositionRoot/", 0), 0u) << path;
    EXPECT_EQ(game.Quit(), 0);
}

TEST(Protocol, FramesWaitAndTheClockMoveOnlyWhenAsked) {
    GameSession game;
    // Booting ran one frame.
    json a = game.Frames(59);
    EXPECT_EQ(a["frames"], 59);
    EXPECT_DOUBLE_EQ(a["time"].get<double>(), 1.0);
    a = game.Ok("wait 1");
    EXPECT_EQ(a["frames"], 60);
    EXPECT_DOUBLE_EQ(a["time"].get<double>(), 2.0);
    // 0.001 s is less than one frame of 1/60 s, so it rounds up to a single frame, while a wait of
    // 0 runs none.
    EXPECT_EQ(game.Ok("wait 0.001")["frames"], 1) << "a wait runs whole frames until the time has passed";
    EXPECT_EQ(game.Ok("wait 0")["frames"], 0);
    // 121 frames of 1/60 s moved the pinned clock by exactly that.
    const long long now = SessionClockStart + 121 * TicksPerSecond / 60;
    // The 121 frames are 1 of the boot, 59, 60, 1 and 0.
    EXPECT_EQ(game.Ok("clock 0")["clock"].get<long long>(), now);
    EXPECT_EQ(game.Ok("clock 3600")["clock"].get<long long>(), now + 3600 * TicksPerSecond);
    // Steps add up: the clock stood at now + 3600 s, and 7200.5 s less leaves now - 3600.5 s. The
    // half second must survive, so the argument cannot be cut to whole seconds.
    EXPECT_EQ(game.Ok("clock -7200.5")["clock"].get<long long>(), now - 3600 * TicksPerSecond - TicksPerSecond / 2);
    EXPECT_EQ(game.Quit(), 0);
}

TEST(Protocol, PauseSavesResumeRestoresAndAwayIsBothAroundTheClock) {
    GameSession game;
    game.Frames(10);
    // Ten frames alone write no save, so the file found after the pause must come from the pause.
    EXPECT_FALSE(std::filesystem::exists(game.SavePath()));
    game.Ok("pause");
    ASSERT_TRUE(std::filesystem::exists(game.SavePath())) << "going to the background saves";
    const auto saved = std::filesystem::last_write_time(game.SavePath());
    game.Ok("pause"); // already in the background: nothing happens
    game.Ok("resume");
    const json log = game.Ok("log 50")["lines"];
    int pausing = 0, restoring = 0;
    for (const auto& line : log) {
        // The comparison yields 0 or 1, so the sums count matching lines. A second pause that was
        // acted on would make the first count 2.
        pausing += line.get<std::string>().find("pausing application") != std::string::npos;
        restoring += line.get<std::string>().find("Restoring application") != std::string::npos;
    }
    EXPECT_EQ(pausing, 1);
    EXPECT_EQ(restoring, 1);

    // Read with no frame between it and the pause inside "away", so it is the moment that save is
    // dated. The clock check below is exact, which also shows that going away runs no frames.
    const long long before = game.Ok("clock 0")["clock"];
    game.Ok("away 3600");
    EXPECT_EQ(game.Ok("clock 0")["clock"].get<long long>(), before + 3600 * TicksPerSecond);
    // Not strictly later, since two saves this close together can get the same file time where the
    // file system's clock is coarse.
    EXPECT_GE(std::filesystem::last_write_time(game.SavePath()), saved);
    // The state read back after the time away is dated at the pause.
    EXPECT_EQ(game.State()["TimeStamp"].get<long long>(), before);
    EXPECT_EQ(game.Quit(), 0);
}

TEST(Protocol, AScreenshotIsAPngOfTheFrameAt540By960) {
    GameSession game;
    const auto file = game.Dir()->path() / "shot one.png";
    // Quoted because the file name has a space in it, which would otherwise split it into two
    // arguments.
    const json answer = game.Ok("screenshot " + GameSession::Quoted(file.string()));
    EXPECT_EQ(answer["file"], file.string());
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just past the two sizes: the signature takes 8, the first chunk's length and
    // type another 8, then width and height take 4 each, highest byte first. So 540 is stored as
    // 0, 0, 2, 28, since 2 * 256 + 28 = 540.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_TRUE(in) << "no PNG written";
    // Byte 0 of the signature is not a letter, so the name is read from byte 1.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    const auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);
    // Written again over the same file; frames went on being not drawn in between.
    game.Frames(5);
    game.Ok("screenshot " + GameSession::Quoted(file.string()));
    EXPECT_EQ(game.Quit(), 0);
}

TEST(Protocol, SettingsListTheStoreWithEveryKeyAsText) {
    auto dir = std::make_shared<TempDir>();
    {
        // The directory must exist before the store is given a file in it, and the block ends the
        // store before the game opens the same file.
        std::filesystem::create_directories(dir->path() / "data");
        Verdalune::Engine::SettingsStore store(dir->path() / "data" / "settings.txt");
        store.SetInt("AudioEnabled", 0);
        store.SetInt("GetWater", 1);
        // One key with quotes, a line break and a byte that is not valid UTF-8: it has to survive
        // both the settings file and the JSON answer, which can carry only valid text.
        store.SetInt(std::string("odd \"key\"\n\xff"), -5);
    }
    GameSession game(dir, {});
    const json settings = game.Ok("settings")["settings"];
    EXPECT_EQ(settings["AudioEnabled"], 0);
    EXPECT_EQ(settings["GetWater"], 1);
    EXPECT_EQ(settings["odd \"key\"\n\xef\xbf\xbd"], -5) << "bytes that are not text come back as U+FFFD";
    EXPECT_EQ(game.Quit(), 0);
}

TEST(Protocol, QuitSavesAndTheNextSessionComesBackToTheSameState) {
    auto dir = std::make_shared<TempDir>();
    // Kept outside the block so that the values outlive the first game, which must be gone before
    // the second one opens the same directory.
    json before;
    long long quitAt = 0;
    {
        GameSession game(dir, {});
        game.Frames(299);
        before = game.State();
        quitAt = game.Ok("clock 0")["clock"];
        // Sent as a plain line instead of through Quit, so that the answer itself can be compared:
        // it holds "ok" and nothing more.
        const json answer = game.Send("quit");
        EXPECT_EQ(answer, json({{"ok", true}}));
        try {
            game.Write("frames 1\n"); // after quit nothing more is read (the game may be gone already)
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(game.Wait(), 0);
        EXPECT_TRUE(std::filesystem::exists(game.SavePath()));
    }
    // Starting the clock at the moment of the quit leaves no time away. A later start would count
    // as an absence and could add idle income, and the resources would no longer match.
    GameSession again(dir, GameSession::Options{quitAt, {}});
    const json after = again.State();
    EXPECT_EQ(after["resources"], before["resources"]);
    EXPECT_EQ(after["generators"], before["generators"]);
    EXPECT_EQ(after["TimeStamp"].get<long long>(), quitAt) << "the save is dated at the quit";
    EXPECT_EQ(after["forest"], "Regular");
    EXPECT_EQ(again.CloseInputAndWait(), 0);
}

TEST(Protocol, TheEndOfInputIsAQuitThatSaves) {
    GameSession game;
    game.Frames(2);
    EXPECT_EQ(game.CloseInputAndWait(), 0);
    EXPECT_TRUE(std::filesystem::exists(game.SavePath()));
    EXPECT_NE(game.Log().find("Saving game"), std::string::npos);
}

TEST(Protocol, TheSystemEndingTheGameClosesItAsAQuitDoes) {
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each signal, so that a save left by the previous one cannot stand
        // in for a save this one failed to make.
        auto dir = std::make_shared<TempDir>();
        json before;
        {
            GameSession game(dir, {});
            game.Frames(240);
            before = game.State();
            // The game is waiting for its next command.
            ASSERT_EQ(::kill(game.Pid(), c.signal), 0);
            EXPECT_EQ(game.Wait(), 0);
            EXPECT_NE(game.Log().find(std::string("Ending on ") + c.name), std::string::npos) << game.Log();
            EXPECT_NE(game.Log().find("Saving game"), std::string::npos);
        }
        GameSession again(dir, {});
        EXPECT_EQ(again.State()["resources"], before["resources"]);
        EXPECT_EQ(again.CloseInputAndWait(), 0);
    }
}

TEST(Protocol, AScriptIsPlayedToItsEndAndAnswersOnStandardOutput) {
    auto dir = std::make_shared<TempDir>();
    const auto script = dir->path() / "script.txt";
    // The unnamed stream is destroyed at the end of the statement, so the script is closed and
    // fully written before the game starts to read it.
    std::ofstream(script) << "# warm up\nframes 59\nwait 1\nbogus\nstate\n";
    GameSession game(dir, GameSession::Options{SessionClockStart, {"--script", script.string()}});
    // The comment line gets no answer, so the first one belongs to "frames 59": with the boot
    // frame that is 60 frames, or 1.0 s. The refused "bogus" does not stop the script, as the
    // state still follows it.
    EXPECT_EQ(game.ReadAnswer()["time"], 1.0);
    EXPECT_EQ(game.ReadAnswer()["frames"], 60);
    EXPECT_EQ(game.ReadAnswer()["ok"], false);
    EXPECT_EQ(game.ReadAnswer()["state"]["forest"], "Regular");
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_TRUE(std::filesystem::exists(game.SavePath())) << "the end of the script closes the game";
}

TEST(Protocol, BadCommandLinesOfTheSessionGetTheUsageAndExitCodeTwo) {
    const std::string cases[] = {"--seed -1", "--seed x", "--analytics maybe", "--script", "--clock soon",
                                 "--frames 3", "--script /nonexistent/script.txt", "--seed 1 --seed 2",
                                 "--monkey 0", "--monkey many", "--monkey 10 --script s.txt", "--monkey --seed"};
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        TempDir dir;
        // The arguments go through the shell unquoted, so "--seed 1 --seed 2" arrives as four of
        // them. With empty input, a session started by mistake meets its end of input and closes
        // instead of waiting for commands, so the case fails rather than hangs.
        const std::string command = std::string(VERDALUNE_BINARY) + " --headless --data-dir " +
                                    (dir.path() / "d").string() + " " + args + " </dev/null >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // The exit code means something only if the process ended by itself. A binary the shell
        // cannot find gives 127, so it does not pass for a refusal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
}

TEST(Protocol, StateHasEveryFieldAndNumbersReadBackExactly) {
    GameSession game;
    const json state = game.State();
    for (const char* field : {"forest", "resources", "generators", "panel", "buyCount", "popups", "hints",
                              "ForestKey", "TimeStamp", "CurrentForestBeginDate", "ResetPoints", "ResetsCount",
                              "ResetUpgrades", "CurrentForest", "ResetForests", "WispKnowledge",
                              "TemporaryProductionUpgrades", "SeenGeneratorCategory", "SeenForestType",
                              "StoryProgress", "SeenPanels", "CurrentStory", "SeenKnowledge", "TaskState"})
        EXPECT_TRUE(state.contains(field)) << field;
    // Generators are listed as pairs of a name and an object of fields, hence the indexes 0 and 1.
    // The timer below is compared as a float because 0.01f widened to a double is not equal to the
    // double 0.01.
    const json water = state["generators"][0];
    EXPECT_EQ(water[0], "Water");
    for (const char* field : {"unlocked", "owned", "timerCurrent", "timerInSeconds", "state"})
        EXPECT_TRUE(water[1].contains(field)) << field;
    // A float timer written as the double it is: it reads back to the same float.
    EXPECT_EQ(static_cast<float>(water[1]["timerInSeconds"].get<double>()), 0.01f);
    EXPECT_EQ(game.Quit(), 0);
}

} // namespace
