/*
 * Runs the game in a window and turns each way the run can end into an exit code. The options are
 * filled in first, the application is started from them, and only after a successful start does
 * control pass through Boot, the window loop and Quit, in that order. Save failures come back
 * through a callback that is subscribed before Boot, and the one raised during Quit decides the
 * result.
 */
#include "GameWindow.h"

#include "ExitCodes.h"

#include "app/Application.h"
#include "engine/core/QuitSignal.h"
#include "engine/io/DataDirectory.h"
#include "engine/render/Window.h"
#include "engine/ui/WindowLoop.h"
#include "persistence/PersistData.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune {

int RunGameWindow(const CommandLine& line) {
    // Ended by the system, the game closes as when its window is closed (it saves).
    Engine::QuitSignal::Install();
    const std::string& dataDir = line.dataDir;
    const int frames = line.frames;
    const std::optional<bool> vsync = line.vsync;
    App::ApplicationOptions options;
    options.dataDirectory =
        Engine::DataDirectory::Resolve(dataDir.empty() ? std::nullopt : std::optional<std::string_view>(dataDir));
    if (options.dataDirectory.empty()) {
        std::fprintf(stderr, "verdalune: no data directory (no home directory): give --data-dir\n");
        return 1;
    }
    options.renderer = App::RendererKind::Window;
    options.sound = true;
    options.vsync = vsync;
    // With no cache directory to be had, artCacheDirectory keeps its default and the start goes
    // on; unlike the data directory, the cache is not required.
    if (const auto cache = Engine::DataDirectory::CacheDirectory(); !cache.empty())
        options.artCacheDirectory = cache / "art";
    App::Application app(std::move(options));
    if (auto error = app.Start()) {
        std::fprintf(stderr, "verdalune: %s\n", error->c_str());
        // The application is asked why it failed while it still exists: no display gives 2, a data
        // directory in use gives 4, and whatever is left gives 1.
        if (app.NoDisplay()) {
            std::fprintf(stderr,
                         "There is no display to open the window on. Without one, play headless:\n"
                         "  verdalune --headless --data-dir DIR        (commands on standard input, "
                         "docs/automation.md)\n"
                         "  verdalune --headless --play 600            (a simple player plays ten minutes)\n");
            return ExitCode::Usage;
        }
        if (app.DataDirectoryInUse()) {
            // Started from a menu, the player sees no standard error.
            Engine::Window::ShowError("Verdalune is already running", *error);
            return ExitCode::DataDirectoryInUse;
        }
        return ExitCode::CannotStart;
    }
    // Holds the reason of the latest failed save, as each failure overwrites it. It is cleared
    // just before Quit, so a save that failed during play does not turn a good closing save into
    // exit code 3. It is declared before the subscription because the callback keeps a reference
    // to it.
    std::optional<std::string> saveError;
    const Engine::Subscription saveFailures =
        Core::PersistData::OnSaveFailed.Subscribe([&saveError](const std::string& why) { saveError = why; });
    app.Boot();
    Engine::WindowLoopOptions loop;
    loop.maxFrames = frames;
    app.RunWindow(loop);
    // Closing the window closes the app: every object is disabled, and the game saves.
    saveError.reset();
    app.Quit();
    if (saveError) {
        std::fprintf(stderr, "verdalune: the game could not save: %s\n", saveError->c_str());
        return ExitCode::SaveFailed;
    }
    return ExitCode::Ok;
}

} // namespace Verdalune
