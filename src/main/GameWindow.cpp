#include "GameWindow.h"

#include "Arguments.h"
#include "ExitCodes.h"

#include "app/Application.h"
#include "engine/io/DataDirectory.h"
#include "engine/render/Window.h"
#include "engine/ui/WindowLoop.h"
#include "persistence/PersistData.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune {

namespace {

constexpr std::string_view Usage =
    "usage: verdalune [--data-dir DIR] [--frames N] [--vsync on|off]\n"
    "  opens the game in a window\n"
    "  --data-dir DIR  where the game keeps its files (created when missing)\n"
    "  --frames N      closes the window after N frames (checks and measurements)\n"
    "  --vsync on|off  whether frames wait for the display's refresh (default: the\n"
    "                  setting Vsync in the data directory's settings.txt, else on)\n"
    "other modes: verdalune --headless ... (no window: docs/automation.md), --gallery FILE.png, --art-sheet DIR\n";

int Fail(const std::string& why) {
    std::fprintf(stderr, "verdalune: %s\n%.*s", why.c_str(), static_cast<int>(Usage.size()), Usage.data());
    return 2;
}

} // namespace

int RunGameWindow(int argc, char** argv) {
    std::string dataDir;
    int frames = 0;
    std::optional<bool> vsync;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg != "--data-dir" && arg != "--frames" && arg != "--vsync")
            return Fail("unknown argument '" + std::string(arg) + "'");
        if (i + 1 >= argc) return Fail(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        if (arg == "--data-dir") {
            if (auto bad = CheckPathValue(arg, value, "a directory")) return Fail(*bad);
            dataDir = std::string(value);
        } else if (arg == "--vsync") {
            if (value != "on" && value != "off")
                return Fail("--vsync needs on or off, not '" + std::string(value) + "'");
            vsync = value == "on";
        } else {
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), frames);
            if (ec != std::errc() || end != value.data() + value.size() || frames < 1)
                return Fail("--frames needs a whole number of at least 1");
        }
    }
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
    if (const auto cache = Engine::DataDirectory::CacheDirectory(); !cache.empty())
        options.artCacheDirectory = cache / "art";
    App::Application app(std::move(options));
    if (auto error = app.Start()) {
        std::fprintf(stderr, "verdalune: %s\n", error->c_str());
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
