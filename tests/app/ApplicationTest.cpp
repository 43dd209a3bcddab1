/*
 * Runs whole games inside the test process and checks what spans their classes: the switch from
 * loading scene to composed game, the pinned clock, the save file, the log and the errors of a
 * start. An application's own Boot shows just the loading scene, and the frame after it composes
 * the game, so the container can be asked only from then on. Quit writes the save, which the tests
 * decode from disk or open with another application. Tests with two games at once prove that
 * clock, files and canvases belong to an application and not to the process.
 */
#include "app/Application.h"

#include "../support/StaticEvents.h"
#include "../support/TestGame.h"
#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "persistence/PersistData.h"
#include "persistence/SaveSerializer.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace Verdalune;
using Engine::DateTime;
using Engine::TimeSpan;
using Testing::TestClockStart;
using Testing::TestGame;

namespace {

// Decodes the save a game left in its directory. A save that cannot be decoded fails the test here
// with the decoder's error, and a default model is returned so that the caller still gets a value.
Model::SaveModel SavedIn(const TempDir& dir) {
    std::ifstream f(dir.path() / "userData" / "forestdefault.dat", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    Core::SaveDecodeResult decoded = Core::SaveSerializer::Deserialize(bytes);
    EXPECT_TRUE(decoded) << decoded.error;
    return decoded ? *decoded.record : Model::SaveModel{};
}

} // namespace

TEST(Application, BootsThroughTheLoadingSceneIntoTheComposedGame) {
    TestGame game;
    game.app.Boot();
    ASSERT_NE(game.app.ActiveScene(), nullptr);
    EXPECT_EQ(game.app.ActiveScene()->name(), "LoadingScene");
    EXPECT_EQ(game.app.GameContainer(), nullptr);
    game.app.RunFrame(0); // its first frame asks for the game; the switch follows the frame
    ASSERT_EQ(game.app.ActiveScene()->name(), "GameScene");
    ASSERT_NE(game.app.GameContainer(), nullptr);
    EXPECT_EQ(game.app.ActiveScene()->Find("LoadingController"), nullptr);

    // The persistence object had loaded before the game handler built the forest's timers.
    Core::PersistData& persist = game.Get<Core::PersistData>();
    Core::GameHandler& handler = game.Get<Core::GameHandler>();
    ASSERT_TRUE(persist.GameData.CurrentForest);
    EXPECT_EQ(persist.GameData.CurrentForest->Type, Model::ForestType::Regular);
    EXPECT_EQ(persist.GameData.CurrentForestBeginDate, TestClockStart());
    // Counts the generators that work in the starting forest. The handler must have built one
    // timer for each of them and none for the rest, and the same number comes back below as the
    // root's children.
    std::size_t working = 0;
    for (const Model::Generator& g : persist.GameData.Generators)
        working += g.WorksIn(Model::ForestType::Regular);
    EXPECT_EQ(handler.GeneratorHandlerList().size(), working);
    Engine::GameObject* root = game.app.ActiveScene()->Find("CompositionRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(&persist.gameObject(), root);
    EXPECT_EQ(&handler.gameObject(), root);
    EXPECT_EQ(root->childCount(), working);
    EXPECT_EQ(persist.SaveFilePath(), game.dir.path() / "userData" / "forestdefault.dat");

    // The platform services reach the game's classes through the container, as the app's own.
    Engine::Container& container = *game.app.GameContainer();
    // Addresses are compared, so an equal but separate clock, store or directory object in the
    // container would fail.
    EXPECT_EQ(container.Resolve<Engine::Clock>(), &game.app.DeviceClock());
    EXPECT_EQ(container.Resolve<Engine::DataDirectory>(), &game.app.DataDirectory());
    EXPECT_EQ(container.Resolve<Engine::SettingsStore>(), &game.app.Settings());
    EXPECT_EQ(container.Resolve<Engine::AssetStore>(), &game.app.Assets());
    EXPECT_EQ(game.app.Settings().File(), game.dir.path() / Engine::SettingsStore::FileName);
}

TEST(Application, FixedFramesMoveAPinnedClockByWholeTicksThatAddUpExactly) {
    TestGame game;
    game.Boot();
    for (int i = 0; i < 7; ++i) game.app.RunFixedFrame();
    // Multiplying before dividing rounds once for all seven frames. Were a second 10,000,000
    // ticks, this gives 1,166,666, while seven frames each cut to 166,666 would give 1,166,662 and
    // drift further with every frame.
    EXPECT_EQ((game.app.DeviceClock().Now() - TestClockStart()).Ticks(), 7 * TimeSpan::TicksPerSecond / 60);
    // Goes on from frame 7, so 3600 frames have run in all: sixty seconds, with no tick lost or
    // gained.
    for (int i = 7; i < 3600; ++i) game.app.RunFixedFrame();
    EXPECT_EQ(game.app.DeviceClock().Now() - TestClockStart(), TimeSpan(60 * TimeSpan::TicksPerSecond));
}

TEST(Application, TwoGamesKeepTheirOwnClockAndFilesAndTheTimeAwayIsTheirOwn) {
    const DateTime dayLater = TestClockStart().AddSeconds(24 * 3600);
    TestGame first;
    TestGame second(dayLater);
    first.Boot();
    second.Boot();
    // Set in the first game alone: the second game's save must still read 0 for it.
    first.Get<Core::PersistData>().GameData.Resources.Set(Model::ForestResources::Bark, 7);
    for (int i = 0; i < 60; ++i) {
        first.app.RunFixedFrame();
        second.app.RunFixedFrame();
    }
    first.app.Quit(); // closing saves
    second.app.Quit();
    // The static events are shared by both games, so this can hold only after both have quit.
    Testing::ExpectNoStaticListeners(); // and lets every listener of the game go
    const Model::SaveModel a = SavedIn(first.dir), b = SavedIn(second.dir);
    // Sixty fixed frames make one second, so each save is dated one second after its own game's
    // start.
    EXPECT_EQ(a.timeStamp, TestClockStart().AddSeconds(1));
    EXPECT_EQ(b.timeStamp, dayLater.AddSeconds(1));
    EXPECT_EQ(a.resources->GetOr(Model::ForestResources::Bark, 0), 7);
    EXPECT_EQ(b.resources->GetOr(Model::ForestResources::Bark, 0), 0);

    // The first game opened again an hour later sees that hour away, by its own clock
    // (from a copy of its files: while the first lives, it holds its directory).
    TempDir later;
    std::filesystem::copy(first.dir.path(), later.path(), std::filesystem::copy_options::recursive);
    // The save is dated one second after the start, so opening at 3601 s leaves 3601 - 1 = 3600 s
    // away, the idle time expected below.
    App::Application again(Testing::GameOptions(later.path(), TestClockStart().AddSeconds(3601)));
    // Start returns an error text or nothing, so a false result is success.
    ASSERT_FALSE(again.Start());
    again.Boot();
    again.RunFrame(0);
    ASSERT_NE(again.GameContainer(), nullptr);
    const Core::PersistData& reloaded = *again.GameContainer()->Resolve<Core::PersistData>();
    ASSERT_TRUE(reloaded.IdleIncomeModel);
    EXPECT_EQ(reloaded.IdleIncomeModel->IdleTime, 3600.0);
    EXPECT_EQ(reloaded.GameData.Resources.Get(Model::ForestResources::Bark), 7);
}

TEST(Application, ItsLogGoesWhereItWasToldWhileItLives) {
    TempDir dir;
    std::vector<std::string> lines;
    {
        App::ApplicationOptions options = Testing::GameOptions(dir.path());
        // The sink writes into a vector declared outside the scope of the application, because the
        // application still logs while it is being destroyed.
        options.log = [&lines](Engine::LogLevel, std::string_view line) { lines.emplace_back(line); };
        App::Application app(std::move(options));
        ASSERT_FALSE(app.Start());
        app.Boot();
        app.RunFrame(0);
    }
    const std::string dataPath = "data path: " + (dir.path() / "userData").string();
    EXPECT_NE(std::find(lines.begin(), lines.end(), dataPath), lines.end());
    ASSERT_GE(lines.size(), 2u);
    // Nothing here calls Quit: the end of the scope closes the application, and that close writes
    // the last two lines.
    EXPECT_EQ(lines[lines.size() - 2], "Saving game"); // the close, still through its log
    EXPECT_TRUE(lines.back().starts_with("Saved game, dated ")) << lines.back();
    const std::size_t seen = lines.size();
    Engine::LogCapture after;
    Engine::Log::Info("after the app");
    // The sink must have gone with the application. A line logged now reaches the new capture and
    // leaves the old count as it was.
    EXPECT_EQ(lines.size(), seen);
    EXPECT_TRUE(after.Contains("after the app"));
}

TEST(Application, StartSaysWhatCannotBeUsed) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, leaving a plain file where the
    // application will want a directory.
    std::ofstream(dir / "taken") << "a file, not a directory";
    App::Application blocked(Testing::GameOptions(dir / "taken"));
    const std::optional<std::string> error = blocked.Start();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("taken"), std::string::npos) << *error;

    App::ApplicationOptions badFonts =
        Testing::GameOptions(dir / "fonts", TestClockStart(), App::RendererKind::Headless);
    badFonts.fonts.regular = "/nonexistent/fonts/Nothing.ttf";
    App::Application noFonts(badFonts);
    const std::optional<std::string> fontError = noFonts.Start();
    ASSERT_TRUE(fontError);
    EXPECT_NE(fontError->find("Nothing.ttf"), std::string::npos) << *fontError;
    // A start that fails over its fonts leaves no renderer behind, even though a headless one was
    // asked for.
    EXPECT_EQ(noFonts.Renderer(), nullptr);

    TestGame drawn(TestClockStart(), App::RendererKind::Headless);
    ASSERT_NE(drawn.app.Renderer(), nullptr);
    EXPECT_EQ(drawn.app.Renderer()->OutputSize().x, 540);
    EXPECT_EQ(drawn.app.Renderer()->OutputSize().y, 960);
    drawn.Boot();
    drawn.app.RunFixedFrame();
}

// Two games in one process: each scene has its own canvases and pointer, so a
// tap in one never reaches, or is held by, the other.
TEST(Application, TwoGamesInOneProcessKeepTheirInterfacesApart) {
    TestGame first, second;
    first.Boot();
    second.Boot();
    int clicks[2] = {0, 0};
    std::vector<Engine::Subscription> counting;
    TestGame* games[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        Engine::Scene& scene = *games[i]->app.ActiveScene();
        Engine::GameObject& canvas = scene.CreateObject<Engine::RectTransform>("Ui");
        canvas.AddComponent<Engine::Canvas>();
        Engine::GameObject& button = scene.CreateObject<Engine::RectTransform>("Button", &canvas);
        auto& rt = static_cast<Engine::RectTransform&>(button.transform());
        rt.SetSizeDelta({300, 150});
        rt.SetPosition({540, 960});
        Engine::Button& b = button.AddComponent<Engine::Button>();
        b.SetTargetGraphic(&button.AddComponent<Engine::Image>());
        // The index is captured by value because the loop variable is gone by the time of the tap,
        // while the counters are shared by reference. The subscriptions are kept until the test
        // ends.
        counting.push_back(b.onClick.Subscribe([&clicks, i] { ++clicks[i]; }));
    }
    first.Tap("Ui/Button");
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 0);
    second.Tap("Button");
    second.Tap("Button");
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 2);
    // Asking by scene must give this scene's canvases alone; with both games in one list there
    // would be four.
    EXPECT_EQ(Engine::Canvas::All(*first.app.ActiveScene()).size(), 2u) << "the game's own and the test's";
}
