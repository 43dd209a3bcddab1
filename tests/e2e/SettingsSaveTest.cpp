// The save carried through the settings window, tapped as a player taps it.
#include "GameSession.h"
#include "Moves.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Verdalune::Testing::GameSession;
using nlohmann::json;
namespace fs = std::filesystem;

// Gives -1, not 0, when the state lists no Water, so a missing entry can't pass for an empty
// balance.
double Water(const json& state) {
    for (const json& r : state["resources"])
        if (r[0] == "Water") return r[1].get<double>();
    return -1;
}

struct Player {
    GameSession& game;
    // Returns the note the settings window shows after the press, or an empty string when no such
    // text can be read, as when the press restarted the game and closed the window.
    std::string Press(const std::string& button) {
        Verdalune::Testing::Moves::OpenSettings(game);
        Verdalune::Testing::Moves::PressInSettings(game, button);
        game.Frames(3);
        const json note = game.Send("text saveNote");
        std::string text = note.value("ok", false) ? note["text"].get<std::string>() : std::string();
        // A restart leaves no popup to close, and tapping exitButton is only for a window still
        // open. Closing it lets the next taps reach the generator.
        if (!game.State()["popups"].empty()) {
            game.Tap("exitButton");
            game.Frames(30);
        }
        return text;
    }
    void GrowWater(int taps) {
        for (int i = 0; i < taps; ++i) {
            game.Tap("WaterGenerator/actionButton");
            game.Frames(3);
        }
    }
};

TEST(SettingsSave, ACopiedSavePastedBackRestartsTheGameFromItKeepingTheLaterGameAsTheBackup) {
    GameSession game;
    Player player{game};
    game.Frames(5);
    player.GrowWater(3);
    // Read before the copy with no tap in between, so this is the amount the copied save should
    // hold.
    const double copied = Water(game.State());
    EXPECT_NE(player.Press("copyButton").find("on the clipboard"), std::string::npos);
    player.GrowWater(4);
    // Without this growth the equality after the paste would hold even if nothing had been
    // imported.
    ASSERT_GT(Water(game.State()), copied);

    player.Press("pasteButton"); // the game restarts: the window goes with it
    const json restarted = game.State();
    EXPECT_EQ(Water(restarted), copied);
    EXPECT_TRUE(restarted["popups"].empty());
    EXPECT_NE(game.Log().find("Imported a save"), std::string::npos);
    EXPECT_TRUE(fs::exists(game.SavePath().string() + ".bak"));
    EXPECT_EQ(game.Quit(), 0);
}

TEST(SettingsSave, AFileToImportThatIsNoSaveChangesNothingAndAnExportedOneImports) {
    GameSession game;
    Player player{game};
    game.Frames(5);
    const fs::path import = game.DataDir() / "import.dat";
    // No file is there yet, so this first press only tells the player where to put one.
    EXPECT_NE(player.Press("importButton").find("put it at " + import.string()), std::string::npos);
    std::ofstream(import) << "Verdalune save 1 3 crc32=00000000\nAAAA\n";
    player.GrowWater(2);
    const json before = game.State();
    EXPECT_NE(player.Press("importButton").find("nothing was changed"), std::string::npos);
    // Press runs frames of its own, so the balances are compared and not the whole state.
    EXPECT_EQ(game.State()["resources"], before["resources"]);

    const std::string exported = player.Press("exportButton");
    const std::string prefix = "Saved a copy as ";
    ASSERT_TRUE(exported.starts_with(prefix)) << exported;
    // Whatever follows the prefix is taken as the path, so the note must end with it.
    const fs::path copy = exported.substr(prefix.size());
    EXPECT_EQ(copy.parent_path(), game.DataDir() / "exports");
    // The refused text still lies at this path, and copy_file would throw without
    // overwrite_existing.
    fs::copy_file(copy, import, fs::copy_options::overwrite_existing);
    player.GrowWater(3);
    ASSERT_GT(Water(game.State()), Water(before));
    player.Press("importButton");
    EXPECT_EQ(Water(game.State()), Water(before));
    EXPECT_EQ(game.Quit(), 0);
}

} // namespace
