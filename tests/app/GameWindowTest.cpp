// The game in a window: the window's background events pause the app (it
// saves) and bring it back (it reads the save again), Escape goes to the
// composed game's hook, closing ends the loop. Runs under SDL's dummy video
// driver in the normal test run and on a virtual X display through
// scripts/xvfb-test.sh.
#include "../support/TestGame.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/WindowLoop.h"

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Verdalune;
using Engine::Window;

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void PushEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// The positions in the log of each line that contains `text`.
std::vector<std::size_t> Where(const Engine::LogCapture& log, std::string_view text) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < log.Lines().size(); ++i)
        if (log.Lines()[i].text.find(text) != std::string::npos) at.push_back(i);
    return at;
}

struct WindowGame {
    std::unique_ptr<Testing::TestGame> game;
    WindowGame() {
        try {
            game = std::make_unique<Testing::TestGame>(Testing::TestClockStart(), App::RendererKind::Window);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    std::string error;
};

#define OPEN_OR_SKIP(w)                                                                                     \
    WindowGame w;                                                                                           \
    if (!w.game) {                                                                                          \
        if (std::getenv("VERDALUNE_REQUIRE_WINDOW")) FAIL() << "no window on this display: " << w.error; \
        GTEST_SKIP() << "no window here (" << w.error << ")";                                               \
    }

TEST(GameWindow, MinimisingAndTheSystemsBackgroundEventsPauseTheGameAndItSaves) {
    OPEN_OR_SKIP(w);
    Testing::TestGame& game = *w.game;
    game.Boot();
    const auto save = game.dir.path() / "userData" / "forestdefault.dat";
    Engine::LogCapture log;
    std::vector<bool> pausedWhen;
    Engine::WindowLoopOptions loop;
    loop.maxFrames = 8;
    int frame = 0;
    loop.beforeFrame = [&](float) {
        ++frame;
        pausedWhen.push_back(game.app.Paused());
        if (frame == 2) {
            PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        }
        if (frame == 4) {
            PushEvent(SDL_APP_WILLENTERBACKGROUND);
            PushEvent(SDL_APP_DIDENTERBACKGROUND); // one pause for both
            PushEvent(SDL_APP_WILLENTERFOREGROUND);
        }
        if (frame == 6) PushWindowEvent(SDL_WINDOWEVENT_RESTORED); // not away: nothing happens
    };
    game.app.RunWindow(loop);
    EXPECT_EQ(frame, 8);
    EXPECT_EQ(Where(log, "pausing application").size(), 2u);
    EXPECT_EQ(Where(log, "Restoring application").size(), 2u);
    const auto pausing = Where(log, "pausing application"), saving = Where(log, "Saving game"),
               restoring = Where(log, "Restoring application");
    ASSERT_FALSE(saving.empty());
    EXPECT_LT(pausing.front(), saving.front());
    EXPECT_LT(saving.front(), restoring.front());
    EXPECT_TRUE(std::filesystem::exists(save)) << "the pause wrote the save";
    for (bool paused : pausedWhen) EXPECT_FALSE(paused) << "no frame runs in the background";
    EXPECT_FALSE(game.app.Paused());
}

TEST(GameWindow, EscapeClosesTheTopPopUpAndClosingTheWindowEndsTheLoop) {
    OPEN_OR_SKIP(w);
    Testing::TestGame& game = *w.game;
    game.Boot();
    int closed = 0;
    game.app.Hooks().closeTopPopUp = [&closed] {
        ++closed;
        return true;
    };
    Engine::WindowLoopOptions loop;
    loop.maxFrames = 100;
    int frame = 0;
    Engine::Bitmap shot;
    loop.beforeFrame = [&](float) {
        ++frame;
        if (frame == 2) PushKey(SDLK_ESCAPE);
        if (frame == 3) PushKey(SDLK_AC_BACK);
        if (frame == 4) shot = game.app.Renderer()->Screenshot();
        if (frame == 5) PushEvent(SDL_QUIT);
    };
    game.app.RunWindow(loop);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(frame, 5) << "the loop ends with the window";
    ASSERT_FALSE(shot.Empty());
    const Engine::Vec2 output = game.app.Renderer()->OutputSize();
    EXPECT_EQ(shot.width, static_cast<int>(output.x));
    if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR"))
        Engine::SavePng(shot, (std::filesystem::path(dir) / "game-window.png").string());
}

TEST(GameWindow, AQuitSignalEndsTheLoopAsClosingTheWindowDoes) {
    OPEN_OR_SKIP(w);
    Testing::TestGame& game = *w.game;
    game.Boot();
    Engine::LogCapture log;
    Engine::WindowLoopOptions loop;
    loop.maxFrames = 100;
    int frame = 0;
    loop.beforeFrame = [&](float) {
        if (++frame == 3) Engine::QuitSignal::Raise(SIGTERM);
    };
    game.app.RunWindow(loop);
    Engine::QuitSignal::Clear();
    EXPECT_EQ(frame, 3) << "no frame after the signal";
    EXPECT_FALSE(Where(log, "Ending on SIGTERM").empty());
}

TEST(GameWindow, TheWindowFitsItsAspectIntoWhatTheDisplayLeaves) {
    using Size = Window::Size;
    const struct {
        Size available;
        Size expected;
    } cases[] = {
        {{1920, 1050}, {540, 960}}, // room: the size asked for
        {{540, 960}, {540, 960}},
        {{1366, 711}, {396, 704}},  // a 768-pixel laptop screen less its panel and title bar
        {{1366, 768}, {432, 768}},  // a screen with no decorations at all
        {{300, 2000}, {297, 528}},  // narrow: the width decides
        {{5, 5}, {2, 5}},           // smaller than one 9:16 unit: scaled down as near as it goes
    };
    for (const auto& c : cases) {
        const Size got = Window::FitInside({540, 960}, c.available);
        EXPECT_EQ(got, c.expected) << c.available.width << "x" << c.available.height << " gave " << got.width << "x"
                                   << got.height;
    }
}

} // namespace
