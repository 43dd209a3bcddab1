#pragma once
// The game built as the app builds it, in a fresh data directory with the device
// clock pinned, drawing nothing unless asked:
//
//   Testing::TestGame game;                // Start()ed, not booted
//   game.Boot();                           // loading scene, then "GameScene"
//   Core::PersistData& persist = game.Get<Core::PersistData>();
//   game.app.RunFixedFrame();              // 1/60 s; the clock moves with it
//   game.Tap("WaterGenerator/actionButton"); // a player's tap, as the protocol's `tap`
//
// Nothing is shared between two of them: each has its own clock, directory,
// fonts, assets and scenes, unless one is made on another's data directory
// (the same install started again). Only the pictures' cache on disk is shared by
// the games of one test program, as a player's starts share theirs: a picture is
// painted once a program, not once a test (ArtCache keeps only what this build paints).
// One made on another's directory:
//
//   Testing::TestGame again(Testing::TestGame::Setup{.dataDirectory = game.dir.path()});

#include "TempDir.h"
#include "app/Application.h"
#include "app/automation/SceneQuery.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Pointer.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace Verdalune::Testing {

// Noon of 10 March 2026, local time: where the game's tests start their clocks.
inline Engine::DateTime TestClockStart() { return Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0); }

// Beside the test program, a folder of its own (a cache drops other builds' pictures).
inline std::optional<std::filesystem::path> ArtCacheOfThisProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return std::nullopt;
    return self.parent_path() / "art-cache" / self.filename();
}

inline App::ApplicationOptions GameOptions(const std::filesystem::path& dataDirectory,
                                           Engine::DateTime clockStart = TestClockStart(),
                                           App::RendererKind renderer = App::RendererKind::None) {
    App::ApplicationOptions options;
    options.dataDirectory = dataDirectory;
    options.clockStart = clockStart;
    options.renderer = renderer;
    options.sound = true; // the tests' sound device is the dummy driver
    options.artCacheDirectory = ArtCacheOfThisProgram();
    return options;
}

struct TestGame {
    struct Setup {
        Engine::DateTime clockStart = TestClockStart();
        App::RendererKind renderer = App::RendererKind::None;
        // Empty: a fresh directory of its own.
        std::filesystem::path dataDirectory{};
        Analytics::CheckMode analytics = Analytics::CheckMode::Available;
        std::chrono::milliseconds analyticsCheckTime{0};
        std::optional<bool> vsync{}; // the window's; unset: the settings store's
    };

    explicit TestGame(Engine::DateTime clockStart = TestClockStart(),
                      App::RendererKind renderer = App::RendererKind::None)
        : TestGame(Setup{.clockStart = clockStart, .renderer = renderer}) {}
    explicit TestGame(const Setup& setup) : app(Options(setup, dir)) {
        if (auto error = app.Start()) throw std::runtime_error("the test game cannot start: " + *error);
    }

    // As the app opens: the loading scene, whose first frame hands over to "GameScene".
    void Boot() {
        app.Boot();
        app.RunFrame(0);
        ASSERT_NE(app.GameContainer(), nullptr) << "the loading scene did not hand over";
    }
    // A single instance of the composed game.
    template <class T>
    T& Get() {
        return *app.GameContainer()->Resolve<T>();
    }

    // A player's tap on the first active object the path matches (as the
    // protocol's paths do): at the centre of its visible part, press, one frame,
    // release, one frame, through the scene's pointer. Fails the test when it
    // cannot be tapped (missing, off screen, clipped, transparent, covered).
    void Tap(std::string_view path) {
        Engine::Scene& scene = *app.ActiveScene();
        const auto found = App::Automation::FindObjects(scene, path);
        ASSERT_FALSE(found.empty()) << "nothing matches " << path;
        const App::Automation::TapPoint point = App::Automation::TapPointOf(*found.front());
        ASSERT_TRUE(point.world.has_value()) << point.error;
        Engine::Pointer& pointer = Engine::Pointer::Of(scene);
        pointer.BeginFrame();
        pointer.Press(*point.world);
        app.RunFixedFrame();
        pointer.BeginFrame();
        pointer.Release(*point.world);
        app.RunFixedFrame();
    }

    TempDir dir; // outlives the game, which saves into it as it closes
    App::Application app;

private:
    static App::ApplicationOptions Options(const Setup& setup, const TempDir& own) {
        App::ApplicationOptions options =
            GameOptions(setup.dataDirectory.empty() ? own.path() : setup.dataDirectory, setup.clockStart,
                        setup.renderer);
        options.analytics = setup.analytics;
        options.analyticsCheckTime = setup.analyticsCheckTime;
        options.vsync = setup.vsync;
        return options;
    }
};

} // namespace Verdalune::Testing
