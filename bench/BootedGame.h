/*
 * Construction runs the whole start-up in order and destruction undoes it, so a benchmark holds
 * one object for as long as it needs the game and reaches its services through Get.
 */
#pragma once
// The composed game booted in a data directory of its own (removed afterwards),
// its log silenced, the first frames of "GameScene" run.

#include "app/Application.h"
#include "engine/di/Container.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Bench {

struct Booted {
    explicit Booted(Verdalune::App::RendererKind renderer) {
        std::string pattern = (std::filesystem::temp_directory_path() / "verdalune-bench-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable string.
        dir = mkdtemp(pattern.data());
        Verdalune::App::ApplicationOptions options;
        options.dataDirectory = dir;
        options.clockStart = Verdalune::Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0);
        options.renderer = renderer;
        options.log = [](Verdalune::Engine::LogLevel, std::string_view) {};
        app = std::make_unique<Verdalune::App::Application>(std::move(options));
        if (app->Start()) std::abort();
        app->Boot();
        app->RunFrame(0);
        app->RunFixedFrame();
    }
    ~Booted() {
        app->Quit();
        app.reset();
        std::error_code ec;
        // The application is gone before its directory is deleted. The error_code overload reports
        // failure without throwing, since an exception leaving a destructor would end the program.
        std::filesystem::remove_all(dir, ec);
    }
    Booted(const Booted&) = delete;
    Booted& operator=(const Booted&) = delete;
    template <class T> T& Get() { return *app->GameContainer()->Resolve<T>(); }

    std::filesystem::path dir;
    std::unique_ptr<Verdalune::App::Application> app;
};

} // namespace Bench
