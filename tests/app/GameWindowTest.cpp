// The game in a window: the window's background events pause the app (it
// saves) and bring it back (it reads the save again), Escape goes to the
// composed game's hook, closing ends the loop. Runs under SDL's dummy video
// driver in the normal test run and on a virtual X display through
// scripts/xvfb-test.sh.
#include "../support/TestGame.h"
#include "../support/WindowEvents.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/WindowLoop.h"
#include "economy/GameHandler.h"
#include "engine/ui/Canvas.h"
#include "model/ResourceModel.h"
#include "persistence/PersistData.h"
#include "ui/BuyCountButton.h"
#include "engine/ui/Selectable.h"
#include "ui/GeneratorsListView.h"
#include "ui/KeyboardControls.h"
#include "ui/LocationsToggler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#if VERDALUNE_DEVTOOLS
#include "devtools/DebugOptionsPanel.h"
#include "engine/debug/DebugOverlay.h"
#endif

#include <SDL.h>
#include <csignal>
#include <optional>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace Verdalune;
using Engine::Window;
using Testing::DifferentPixels;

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
    // In a fresh data directory, or in `dataDirectory` (the same install started again).
    explicit WindowGame(const std::filesystem::path& dataDirectory = {}) {
        try {
            game = std::make_unique<Testing::TestGame>(Testing::TestGame::Setup{
                .renderer = App::RendererKind::Window, .dataDirectory = dataDirectory});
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

// The game in its window, driven frame by frame with events pushed as the window
// system would send them; clicks are in window coordinates.
class WindowDriver {
public:
    explicit WindowDriver(Testing::TestGame& game)
        : game_(game), renderer_(static_cast<Engine::SdlRenderer&>(*game.app.Renderer())),
          window_(SDL_RenderGetWindow(renderer_.Native())) {
        int winW = 0, outW = 0, h = 0;
        SDL_GetWindowSize(window_, &winW, &h);
        SDL_GetRendererOutputSize(renderer_.Native(), &outW, &h);
        scale_ = std::max(1, outW / std::max(1, winW));
    }

    // Runs frames; true when the game's pointer was pressed in one of them.
    bool Run(int frames) {
        bool pressed = false;
        Engine::WindowLoopOptions loop;
        loop.maxFrames = frames;
        loop.beforeFrame = [&](float) {
            pressed = Engine::Pointer::Of(*game_.app.ActiveScene()).PressedThisFrame() || pressed;
        };
        game_.app.RunWindow(loop);
        return pressed;
    }
    // The frame shown after one more.
    Engine::Bitmap Shot() {
        Run(1);
        return renderer_.Screenshot();
    }
    void Key(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e = Testing::KeyEvent(type, key, window_);
            SDL_PushEvent(&e);
        }
        Run(2);
    }
    // The pointer moved there, pressed and let go: whether the game heard the press.
    bool Click(float x, float y) {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        SDL_WarpMouseInWindow(window_, ix, iy);
        bool pressed = Run(2);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e = Testing::MouseButtonEvent(type, window_, ix, iy);
            SDL_PushEvent(&e);
            pressed = Run(1) || pressed;
        }
        return Run(1) || pressed;
    }
    // Frames for `seconds` of the window's own time (frames may come fast without a display to wait for).
    void RunFor(double seconds) {
        double ran = 0;
        Engine::WindowLoopOptions loop;
        loop.afterFrame = [&](float dt) { ran += dt; };
        loop.stop = [&] { return ran >= seconds; };
        game_.app.RunWindow(loop);
    }
    // Output pixels per window unit (2 on a high-density display).
    int Scale() const { return scale_; }
    // SDL's dummy driver gives its window no pointer focus; a display does.
    static bool HasPointer() { return std::string_view(SDL_GetCurrentVideoDriver()) != "dummy"; }

private:
    Testing::TestGame& game_;
    Engine::SdlRenderer& renderer_;
    SDL_Window* window_;
    int scale_ = 1;
};

#if VERDALUNE_DEVTOOLS
TEST(GameWindow, F1ShowsTheDebugPanelOverTheGameAndClicksOnItRunOptionsNotTheGame) {
    OPEN_OR_SKIP(w);
    Testing::TestGame& game = *w.game;
    game.Boot();
    Engine::DebugOverlay* overlay = game.app.DebugOverlay();
    DevTools::DebugOptionsPanel* panel = game.app.DebugPanel();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(panel, nullptr);
    WindowDriver window(game);
    window.Run(3);
    EXPECT_FALSE(overlay->Visible());
    // The game moves on between frames (its texts fade, its bars fill): a frame is
    // compared with the game alone drawn at the same moment, no frame between them.
    const auto gameAlone = [&] { return game.app.Screenshot(); };

    window.Key(SDLK_F1);
    ASSERT_TRUE(overlay->Visible());
    const Engine::Bitmap shown = window.Shot();
    const Engine::Bitmap before = gameAlone();
    ASSERT_TRUE(panel->WindowPlace());
    const auto box = *panel->WindowPlace();
    const int s = window.Scale();
    const int x0 = static_cast<int>(box.x) * s, y0 = static_cast<int>(box.y) * s;
    const int x1 = static_cast<int>(box.x + box.width) * s, y1 = static_cast<int>(box.y + box.height) * s;
    const auto area = static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0);
    EXPECT_GT(DifferentPixels(before, shown, x0, y0, x1, y1), area * 8 / 10) << "the panel covers its place";
    EXPECT_EQ(DifferentPixels(before, shown, 0, 0, shown.width, shown.height),
              DifferentPixels(before, shown, x0, y0, x1 + 1, y1 + 1))
        << "and nothing else";
    if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR"))
        Engine::SavePng(shown, (std::filesystem::path(dir) / "game-window-debug-panel.png").string());

    if (WindowDriver::HasPointer()) {
        // An option whose effect the screen does not show, so the frame can be compared after it.
        Core::PersistData& persist = game.Get<Core::PersistData>();
        const auto points = [&] { return persist.GameData.ResetPoints; };
        const auto centre = [&](const char* label) {
            const auto place = panel->PlaceOf(label);
            EXPECT_TRUE(place) << label << " is not drawn";
            return place ? std::pair{place->x + place->width / 2, place->y + place->height / 2}
                         : std::pair{-1.0f, -1.0f};
        };
        // The Reset header opens, its button runs its option: the game hears neither click.
        EXPECT_FALSE(panel->PlaceOf("AddResetPoints_5"));
        auto [hx, hy] = centre("Reset");
        EXPECT_FALSE(window.Click(hx, hy));
        auto [bx, by] = centre("AddResetPoints_5");
        const int start = points();
        EXPECT_FALSE(window.Click(bx, by));
        EXPECT_EQ(points(), start + 5);
        ASSERT_TRUE(panel->LastResult());
        EXPECT_EQ(panel->LastResult()->text, "ran AddResetPoints_5");

        // Hidden again: the frame is the game's alone, and the button's place is the game's too.
        window.Key(SDLK_F1);
        EXPECT_FALSE(overlay->Visible());
        const Engine::Bitmap hidden = window.Shot();
        EXPECT_EQ(DifferentPixels(gameAlone(), hidden, 0, 0, hidden.width, hidden.height), 0u);
        EXPECT_TRUE(window.Click(bx, by));
        EXPECT_EQ(points(), start + 5);

        // Shown once more, a click beside the panel is the game's.
        window.Key(SDLK_F1);
        EXPECT_TRUE(overlay->Visible());
        EXPECT_TRUE(window.Click(box.x + box.width + 60, box.y + box.height + 60));
        EXPECT_FALSE(window.Click(hx, hy));
    } else {
        window.Key(SDLK_F1);
        EXPECT_FALSE(overlay->Visible());
        const Engine::Bitmap hidden = window.Shot();
        EXPECT_EQ(DifferentPixels(gameAlone(), hidden, 0, 0, hidden.width, hidden.height), 0u);
    }
}
#else
TEST(GameWindow, WithoutDeveloperToolsF1ShowsNothing) {
    OPEN_OR_SKIP(w);
    Testing::TestGame& game = *w.game;
    game.Boot();
    WindowDriver window(game);
    window.Run(3);
    window.Key(SDLK_F1);
    // The frame shown is the game alone at that moment (the game moves on between frames).
    const Engine::Bitmap after = window.Shot();
    EXPECT_EQ(DifferentPixels(game.app.Screenshot(), after, 0, 0, after.width, after.height), 0u);
}
#endif

TEST(GameWindow, FramesWaitForTheDisplayUnlessTheSettingOrTheOptionSaysOff) {
    const struct {
        std::optional<int> setting;
        std::optional<bool> option;
        bool vsync;
    } cases[] = {
        {std::nullopt, std::nullopt, true}, // a player's window
        {0, std::nullopt, false},
        {1, std::nullopt, true},
        {1, false, false}, // the option wins, for this run
        {0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << (c.setting ? std::to_string(*c.setting) : "none")
                                        << ", option " << (c.option ? (*c.option ? "on" : "off") : "none"));
        TempDir dir;
        if (c.setting)
            Engine::SettingsStore(dir.path() / Engine::SettingsStore::FileName)
                .SetInt(App::Application::VsyncSetting, *c.setting);
        Testing::TestGame game(Testing::TestGame::Setup{
            .renderer = App::RendererKind::Window, .dataDirectory = dir.path(), .vsync = c.option});
        SDL_RendererInfo info{};
        ASSERT_EQ(SDL_GetRendererInfo(static_cast<Engine::SdlRenderer&>(*game.app.Renderer()).Native(), &info), 0);
        EXPECT_EQ((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0, c.vsync);
    }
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

TEST(GameWindow, AKeptPlacementIsUsedOnlyWhereADisplayStillShowsItsTopEdge) {
    using Placement = Window::Placement;
    const std::vector<Window::Area> displays = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    const struct {
        Placement kept;
        std::optional<Placement> used;
    } cases[] = {
        {{100, 80, 540, 960}, Placement{100, 80, 540, 960}},      // as it was
        {{2000, 10, 600, 900}, Placement{2000, 10, 600, 900}},    // on the second display
        {{1890, 40, 540, 960}, Placement{1890, 40, 540, 960}},    // across both: its top edge shows
        {{-500, 40, 540, 960}, std::nullopt},                      // only 40 units of the top edge show
        {{-400, 40, 540, 960}, Placement{-400, 40, 540, 960}},    // 140 units show: enough to take hold
        {{100, -20, 540, 960}, std::nullopt},                      // the top edge above every display
        {{100, 1040, 540, 960}, std::nullopt},                     // the top edge at the bottom
        {{4000, 100, 540, 960}, std::nullopt},                     // a display that is gone
        {{100, 80, 90, 100}, Placement{100, 80, 180, 320}},       // never smaller than the least size
        {{10, 10, 5000, 3000}, Placement{10, 10, 1920, 1050}},    // never larger than its display
        {{100, 80, 0, 960}, std::nullopt},                         // no size at all
        {{100, 80, -540, 960}, std::nullopt},
        {{2147483647, 2147483647, 2147483647, 2147483647}, std::nullopt}, // a hand-edited settings file
        {{-2147483647 - 1, 0, 2147483647, 2147483647}, std::nullopt},
        {{-1000, 0, 2147483647, 2147483647}, Placement{-1000, 0, 1920, 1050}},
    };
    for (const auto& c : cases) {
        const std::optional<Placement> got = Window::Usable(c.kept, displays);
        EXPECT_EQ(got, c.used) << c.kept.x << "," << c.kept.y << " " << c.kept.width << "x" << c.kept.height;
    }
    EXPECT_EQ(Window::Usable({100, 80, 540, 960}, {}), std::nullopt) << "no display";
}

// The window's own look at a game object: where a click lands on it, in window units.
std::pair<int, int> WindowPointOf(Testing::TestGame& game, std::string_view path) {
    Engine::Scene& scene = *game.app.ActiveScene();
    Engine::Canvas::LayoutAll(scene);
    const auto found = App::Automation::FindObjects(scene, path);
    EXPECT_FALSE(found.empty()) << path;
    if (found.empty()) return {-1, -1};
    const App::Automation::TapPoint point = App::Automation::TapPointOf(*found.front());
    EXPECT_TRUE(point.world) << point.error;
    auto& renderer = static_cast<Engine::SdlRenderer&>(*game.app.Renderer());
    SDL_Window* window = SDL_RenderGetWindow(renderer.Native());
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(window, &winW, &winH);
    SDL_GetRendererOutputSize(renderer.Native(), &outW, &outH);
    const Engine::Vector2 screen = Engine::Pointer::Of(scene).CanvasToScreen(point.world.value_or(Engine::Vector2{}));
    return {static_cast<int>(screen.x * static_cast<float>(winW) / static_cast<float>(outW)),
            static_cast<int>((static_cast<float>(outH) - screen.y) * static_cast<float>(winH) / static_cast<float>(outH))};
}

void PushKeyWith(SDL_Keycode key, Uint16 modifiers, SDL_Window* window) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e = Testing::KeyEvent(type, key, window);
        e.key.keysym.mod = modifiers;
        SDL_PushEvent(&e);
    }
}

TEST(GameWindow, TheGamesKeysActInTheWindowAndF11OrAltEnterFillTheScreen) {
    OPEN_OR_SKIP(w);
    Testing::TestGame& game = *w.game;
    game.Boot();
    WindowDriver window(game);
    window.Run(3);
    Core::PersistData& persist = game.Get<Core::PersistData>();
    const auto water = [&] { return persist.GameData.Resources.Get(Model::ForestResources::Water); };
    const double start = water();
    window.Key(SDLK_SPACE);
    window.RunFor(0.1); // the clicker's short run
    EXPECT_EQ(water(), start + 1) << "Space taps the Water clicker";
    window.Key(SDLK_w);
    window.RunFor(0.1);
    EXPECT_EQ(water(), start + 2) << "and so does W";

    UI::BuyCountButton& buyCount = game.Get<UI::BuyCountButton>();
    EXPECT_EQ(buyCount.Label(), "x1");
    window.Key(SDLK_b);
    EXPECT_EQ(buyCount.Label(), "x10");

    // Tab puts the focus on the panel's one button, Grow; Enter presses it.
    UI::KeyboardControls& keys = game.Get<UI::KeyboardControls>();
    window.Key(SDLK_TAB);
    ASSERT_NE(keys.Focused(), nullptr);
    EXPECT_EQ(keys.Focused()->gameObject().Path().ends_with("WaterGenerator/actionButton"), true);
    window.Key(SDLK_RETURN);
    window.RunFor(0.1);
    EXPECT_EQ(water(), start + 3);

    SDL_Window* sdlWindow = SDL_RenderGetWindow(static_cast<Engine::SdlRenderer&>(*game.app.Renderer()).Native());
    // Shift+Tab goes back round to the same one button.
    PushKeyWith(SDLK_TAB, KMOD_LSHIFT, sdlWindow);
    window.Run(2);
    ASSERT_NE(keys.Focused(), nullptr);
    EXPECT_TRUE(keys.Focused()->gameObject().Path().ends_with("WaterGenerator/actionButton"));

    // A wisp brings the second tab: 2 shows it, 1 the forest again.
    game.Get<Core::GameHandler>().AddToBalance(Model::ResourceModel(Model::ForestResources::Wisps, 1));
    window.Run(2);
    UI::LocationsToggler& tabs = game.Get<UI::LocationsToggler>();
    window.Key(SDLK_2);
    EXPECT_EQ(tabs.CurrentLocation(), Model::Panels::Wisps);
    window.Key(SDLK_3);
    EXPECT_EQ(tabs.CurrentLocation(), Model::Panels::Wisps) << "no third tab yet";
    window.Key(SDLK_1);
    EXPECT_EQ(tabs.CurrentLocation(), Model::Panels::Forest);

    window.Key(SDLK_F11);
    EXPECT_TRUE(game.app.FullScreen());
    EXPECT_NE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(game.app.Settings().GetInt(App::Application::FullScreenKey, -1), 1);
    PushKeyWith(SDLK_RETURN, KMOD_LALT, sdlWindow);
    window.Run(2);
    EXPECT_FALSE(game.app.FullScreen());
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(game.app.Settings().GetInt(App::Application::FullScreenKey, -1), 0);
    window.RunFor(0.1);
    EXPECT_EQ(water(), start + 3) << "Alt+Enter presses nothing in the game";
}

TEST(GameWindow, HoldingTheMouseOnABuyButtonBuysAgainAndAgain) {
    OPEN_OR_SKIP(w);
    if (!WindowDriver::HasPointer()) GTEST_SKIP() << "no pointer in this window (SDL's dummy driver)";
    Testing::TestGame& game = *w.game;
    game.Boot();
    WindowDriver window(game);
    window.Run(3);
    Core::PersistData& persist = game.Get<Core::PersistData>();
    game.Get<Core::GameHandler>().AddToBalance(Model::ResourceModel(Model::ForestResources::Water, 100000));
    window.Key(SDLK_SPACE); // a run of the clicker: the Root unlocks after it
    window.RunFor(0.1);
    const auto roots = [&] { return persist.GameData.Resources.Get(Model::ForestResources::Root); };
    ASSERT_EQ(roots(), 0);
    const auto [x, y] = WindowPointOf(game, "RootGenerator/actionButton");
    SDL_Window* sdlWindow = SDL_RenderGetWindow(static_cast<Engine::SdlRenderer&>(*game.app.Renderer()).Native());
    SDL_WarpMouseInWindow(sdlWindow, x, y);
    window.Run(2);
    SDL_Event down = Testing::MouseButtonEvent(SDL_MOUSEBUTTONDOWN, sdlWindow, x, y);
    SDL_PushEvent(&down);
    // Held for a second and a half of the window's own time.
    window.RunFor(1.5);
    SDL_Event up = Testing::MouseButtonEvent(SDL_MOUSEBUTTONUP, sdlWindow, x, y);
    SDL_PushEvent(&up);
    window.Run(3);
    // 0.4 s, then every quarter second until a second, then every twentieth.
    EXPECT_GE(roots(), 8);
    EXPECT_LE(roots(), 16);

    // The wheel turned over the list scrolls it (the pointer is over it still).
    for (Model::ForestResources r : {Model::ForestResources::Root, Model::ForestResources::Leaf,
                                     Model::ForestResources::Energy, Model::ForestResources::Branch})
        game.Get<Core::GameHandler>().AddToBalance(Model::ResourceModel(r, 1000));
    window.RunFor(2); // their cycles unlock more rows: the list is taller than its view
    auto* scroll = game.Get<UI::GeneratorsListView>().gameObject().GetComponentInChildren<Engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const float before = scroll->content()->anchoredPosition().y;
    ASSERT_GT(scroll->content()->WorldRect().height,
              static_cast<Engine::RectTransform&>(scroll->transform()).WorldRect().height);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(sdlWindow);
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    window.Run(2);
    EXPECT_GT(scroll->content()->anchoredPosition().y, before) << "the rows went up";
}

TEST(GameWindow, TheWindowOpensWhereItWasLeftAndFullScreenWhenItWas) {
    TempDir dir;
    Window::Placement left{};
    {
        WindowGame w(dir.path());
        if (!w.game) {
            if (std::getenv("VERDALUNE_REQUIRE_WINDOW")) FAIL() << "no window on this display: " << w.error;
            GTEST_SKIP() << "no window here (" << w.error << ")";
        }
        Testing::TestGame& game = *w.game;
        game.Boot();
        SDL_Window* sdlWindow = SDL_RenderGetWindow(static_cast<Engine::SdlRenderer&>(*game.app.Renderer()).Native());
        SDL_SetWindowSize(sdlWindow, 420, 760);
        SDL_SetWindowPosition(sdlWindow, 70, 90);
        WindowDriver(game).Run(3);
        SDL_GetWindowPosition(sdlWindow, &left.x, &left.y);
        SDL_GetWindowSize(sdlWindow, &left.width, &left.height);
        ASSERT_EQ(left.width, 420);
        game.app.Quit();
        EXPECT_EQ(game.app.Settings().GetInt(App::Application::WindowWidthKey), 420);
        EXPECT_EQ(game.app.Settings().GetInt(App::Application::WindowHeightKey), 760);
    }
    {
        WindowGame again(dir.path());
        ASSERT_TRUE(again.game) << again.error;
        SDL_Window* sdlWindow =
            SDL_RenderGetWindow(static_cast<Engine::SdlRenderer&>(*again.game->app.Renderer()).Native());
        Window::Placement opened{};
        SDL_GetWindowPosition(sdlWindow, &opened.x, &opened.y);
        SDL_GetWindowSize(sdlWindow, &opened.width, &opened.height);
        EXPECT_EQ(opened, left);
        again.game->Boot();
        again.game->app.ToggleFullScreen();
        again.game->app.Quit();
    }
    WindowGame third(dir.path());
    ASSERT_TRUE(third.game) << third.error;
    SDL_Window* sdlWindow = SDL_RenderGetWindow(static_cast<Engine::SdlRenderer&>(*third.game->app.Renderer()).Native());
    EXPECT_NE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_TRUE(third.game->app.FullScreen());
    third.game->Boot();
    third.game->app.ToggleFullScreen();
    WindowDriver(*third.game).RunFor(0.2);
    Window::Placement back{};
    SDL_GetWindowSize(sdlWindow, &back.width, &back.height);
    EXPECT_EQ(back.width, left.width) << "leaving the full screen, the window is as large as it was";
}

} // namespace
