#pragma once
// The composed game, booted in a data directory of its own (removed afterwards),
// its log silenced, with the first frame of "GameScene" run.

#include "app/Application.h"
#include "engine/di/Container.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Bench {

struct Booted {
    explicit Booted(Verdalune::App::RendererKind renderer) {
        using namespace Verdalune;
        std::string pattern = (std::filesystem::temp_directory_path() / "verdalune-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        App::ApplicationOptions options;
        options.dataDirectory = dir;
        options.clockStart = Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0);
        options.renderer = renderer;
        options.log = [](Engine::LogLevel, std::string_view) {};
        app = std::make_unique<App::Application>(std::move(options));
        if (app->Start()) std::abort();
        app->Boot();
        app->RunFrame(0);
        app->RunFixedFrame();
    }
    ~Booted() {
        app->Quit();
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    template <class T> T& Get() { return *app->GameContainer()->Resolve<T>(); }

    std::filesystem::path dir;
    std::unique_ptr<Verdalune::App::Application> app;
};

} // namespace Bench
