#include "engine/debug/DebugOverlay.h"

#include "../../support/WindowEvents.h"

#include "engine/render/Font.h"
#include "engine/render/Png.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

using namespace Verdalune::Engine;
using Verdalune::Testing::DifferentPixels;
using Verdalune::Testing::KeyEvent;
using Verdalune::Testing::MouseButtonEvent;

namespace {

constexpr Color kGameGreen{0, 1, 0, 1};

// The panel the game would give: one window of options at a fixed place.
struct ProbePanel {
    int frames = 0;
    int presses = 0;
    ImGuiContext* contextSeen = nullptr;
    void operator()() {
        ++frames;
        contextSeen = ImGui::GetCurrentContext();
        ImGui::SetNextWindowPos(ImVec2(40, 50));
        ImGui::SetNextWindowSize(ImVec2(200, 120));
        ImGui::Begin("Debug options");
        ImGui::TextUnformatted("Forest");
        if (ImGui::Button("ChangeToStormBasic", ImVec2(160, 30))) ++presses;
        ImGui::End();
    }
};

} // namespace

TEST(DebugOverlay, F1ShowsAndHidesThePanelOverTheGameFrame) {
    FontLibrary fonts;
    auto renderer = SdlRenderer::CreateHeadless(320, 240, fonts);
    ASSERT_TRUE(renderer);
    ProbePanel panel;
    DebugOverlay overlay(renderer->Native(), nullptr, std::ref(panel));
    auto frame = [&] {
        renderer->BeginFrame(kGameGreen);
        overlay.Draw();
        return renderer->Screenshot();
    };
    const Bitmap game = frame();
    EXPECT_EQ(panel.frames, 0); // hidden at first: the panel is not even asked
    EXPECT_FALSE(overlay.Visible());

    EXPECT_TRUE(overlay.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_F1)));
    EXPECT_TRUE(overlay.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_F1, nullptr, true))); // held: no second toggle
    EXPECT_TRUE(overlay.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_F1)));
    EXPECT_TRUE(overlay.Visible());
    frame();
    const Bitmap shown = frame();
    EXPECT_EQ(panel.frames, 2);
    EXPECT_GT(DifferentPixels(game, shown, 40, 50, 240, 170), 200u * 120u * 9 / 10);
    EXPECT_EQ(DifferentPixels(game, shown, 0, 0, 320, 50), 0u);
    EXPECT_EQ(DifferentPixels(game, shown, 241, 0, 320, 240), 0u);

    // Without a window there is no input to take; other keys are the game's.
    EXPECT_FALSE(overlay.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_a)));
    overlay.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_F1));
    EXPECT_FALSE(overlay.Visible());
    const Bitmap hiddenAgain = frame();
    EXPECT_EQ(DifferentPixels(game, hiddenAgain, 0, 0, 320, 240), 0u);
    EXPECT_EQ(panel.frames, 2);
}

TEST(DebugOverlay, KeepsItsOwnImGuiContextAndLeavesTheCallersCurrent) {
    ImGuiContext* outside = ImGui::CreateContext();
    ImGui::SetCurrentContext(outside);
    FontLibrary fonts;
    auto renderer = SdlRenderer::CreateHeadless(320, 240, fonts);
    ASSERT_TRUE(renderer);
    ProbePanel a, b;
    {
        DebugOverlay first(renderer->Native(), nullptr, std::ref(a));
        DebugOverlay second(renderer->Native(), nullptr, std::ref(b));
        EXPECT_EQ(ImGui::GetCurrentContext(), outside);
        first.SetVisible(true);
        second.SetVisible(true);
        renderer->BeginFrame(kGameGreen);
        first.Draw();
        second.Draw();
        EXPECT_EQ(ImGui::GetCurrentContext(), outside);
        ASSERT_TRUE(a.contextSeen && b.contextSeen);
        EXPECT_NE(a.contextSeen, b.contextSeen);
        EXPECT_NE(a.contextSeen, outside);

        // Stepwise, the caller's own calls in between go to the overlay's context.
        first.BeginFrame(1.0f / 60);
        EXPECT_EQ(ImGui::GetCurrentContext(), a.contextSeen);
        ImGui::Begin("extra");
        ImGui::End();
        first.EndFrame();
        EXPECT_EQ(ImGui::GetCurrentContext(), outside);
    }
    EXPECT_EQ(ImGui::GetCurrentContext(), outside);
    ImGui::DestroyContext(outside);
}

// In a window: the SDL platform backend feeds ImGui, the window's own renderer
// draws it (OpenGL under Xvfb; the software one under SDL's dummy driver), and the
// frame is saved as a screenshot. scripts/xvfb-test.sh runs it on an X display.
TEST(DebugOverlayWindow, TheOverlayIsDrawnOverTheGameInAWindow) {
    std::string error;
    FontLibrary fonts;
    auto window = Window::Open("Verdalune overlay test", 540, 960, fonts, &error, false);
    if (!window) {
        if (std::getenv("VERDALUNE_REQUIRE_WINDOW")) FAIL() << "no window on this display: " << error;
        GTEST_SKIP() << "no window here (" << error << "); scripts/xvfb-test.sh runs this under Xvfb";
    }
    SdlRenderer& renderer = window->Renderer();
    SDL_Window* sdlWindow = SDL_RenderGetWindow(renderer.Native());
    ASSERT_NE(sdlWindow, nullptr);
    ProbePanel panel;
    DebugOverlay overlay(renderer.Native(), sdlWindow, std::ref(panel));

    auto frame = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) overlay.HandleEvent(e);
        renderer.BeginFrame(kGameGreen);
        renderer.FillRect({100, 1400, 880, 300}, Color{0.8f, 0.3f, 0.1f, 1}); // something of the game's own
        overlay.Draw();
        Bitmap shot = renderer.Screenshot();
        renderer.EndFrame();
        return shot;
    };
    const Bitmap game = frame();
    ASSERT_FALSE(game.Empty());
    // SDL's dummy driver gives its window no pointer focus; a display does.
    const bool pointer = std::string_view(SDL_GetCurrentVideoDriver()) != "dummy";

    // Clicks go to ImGui only while it shows: the panel's button is the panel's, beside it the game's.
    auto click = [&](int x, int y) {
        SDL_WarpMouseInWindow(sdlWindow, x, y);
        frame();
        frame();
        bool taken = true;
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e = MouseButtonEvent(type, sdlWindow, x, y);
            taken = overlay.HandleEvent(e) && taken;
            frame();
        }
        return taken;
    };
    SDL_Event f1 = KeyEvent(SDL_KEYDOWN, SDLK_F1);
    f1.key.windowID = SDL_GetWindowID(sdlWindow);
    SDL_PushEvent(&f1);
    frame();
    const Bitmap shown = frame();
    EXPECT_TRUE(overlay.Visible());
    EXPECT_GE(panel.frames, 2);
    EXPECT_EQ(panel.presses, 0);

    // Display units are window points; the overlay lands where ImGui put it in pixels.
    int winW = 0, outW = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &winW, &h);
    SDL_GetRendererOutputSize(renderer.Native(), &outW, &h);
    const int s = outW / std::max(1, winW);
    EXPECT_GT(DifferentPixels(game, shown, 40 * s, 50 * s, 240 * s, 170 * s), 200u * 120u * s * s * 9 / 10);
    EXPECT_EQ(DifferentPixels(game, shown, 0, 0, game.width, 50 * s), 0u);
    EXPECT_EQ(DifferentPixels(game, shown, 0, 171 * s, game.width, game.height), 0u);

    if (pointer) {
        EXPECT_TRUE(click(120, 100));
        EXPECT_EQ(panel.presses, 1);
        EXPECT_FALSE(click(400, 600));
        EXPECT_EQ(panel.presses, 1);
    }

    const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR");
    const std::filesystem::path shotPath =
        std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) / "debug-overlay-window.png";
    EXPECT_TRUE(SavePng(shown, shotPath.string()));
    std::printf("overlay screenshot: %s\n", shotPath.c_str());

    SDL_PushEvent(&f1);
    const Bitmap hidden = frame();
    EXPECT_FALSE(overlay.Visible());
    EXPECT_EQ(DifferentPixels(game, hidden, 0, 0, game.width, game.height), 0u);

    // A click on the button's place while hidden is the game's, and not kept to act when it shows again.
    if (pointer) {
        EXPECT_FALSE(click(120, 100));
        SDL_PushEvent(&f1);
        frame();
        frame();
        EXPECT_TRUE(overlay.Visible());
        EXPECT_EQ(panel.presses, 1);
    }
}

// A high-density display: the output has twice the pixels of the window's units.
// The overlay is given a window of 540 x 960 units and draws into an output of
// 1080 x 1920 pixels: the panel lands at twice its place, and a click in window
// units still reaches its button.
TEST(DebugOverlayWindow, OnAnOutputOfTwiceTheWindowsUnitsThePanelIsDrawnAndClickedAtScale) {
    std::string error;
    FontLibrary fonts;
    auto window = Window::Open("Verdalune overlay test", 540, 960, fonts, &error, false);
    if (!window) {
        if (std::getenv("VERDALUNE_REQUIRE_WINDOW")) FAIL() << "no window on this display: " << error;
        GTEST_SKIP() << "no window here (" << error << "); scripts/xvfb-test.sh runs this under Xvfb";
    }
    SDL_Window* sdlWindow = window->Native();
    int winW = 0, winH = 0;
    SDL_GetWindowSize(sdlWindow, &winW, &winH);
    auto output = SdlRenderer::CreateHeadless(winW * 2, winH * 2, fonts);
    ASSERT_TRUE(output);
    ProbePanel panel;
    DebugOverlay overlay(output->Native(), sdlWindow, std::ref(panel));
    overlay.SetVisible(true);
    auto frame = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) overlay.HandleEvent(e);
        output->BeginFrame(kGameGreen);
        overlay.Draw();
        return output->Screenshot();
    };
    frame();
    const Bitmap shot = frame();
    ASSERT_EQ(shot.width, winW * 2);
    // The panel's window is at (40, 50), 200 x 120 units: pixels (80, 100) to (480, 340).
    const Bitmap game = [&] {
        overlay.SetVisible(false);
        Bitmap b = frame();
        overlay.SetVisible(true);
        return b;
    }();
    EXPECT_GT(DifferentPixels(game, shot, 80, 100, 480, 340), 400u * 240u * 9 / 10);
    EXPECT_EQ(DifferentPixels(game, shot, 0, 0, shot.width, 98), 0u);
    EXPECT_EQ(DifferentPixels(game, shot, 482, 0, shot.width, shot.height), 0u);
    EXPECT_EQ(DifferentPixels(game, shot, 0, 342, shot.width, shot.height), 0u);

    if (std::string_view(SDL_GetCurrentVideoDriver()) == "dummy") return; // no pointer focus without a display
    // The button is at (48, 85) units, 160 x 30 (below the title and the text): its middle in window units.
    auto click = [&](int x, int y) {
        SDL_WarpMouseInWindow(sdlWindow, x, y);
        frame();
        frame();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e = MouseButtonEvent(type, sdlWindow, x, y);
            SDL_PushEvent(&e);
            frame();
        }
    };
    click(120, 100);
    EXPECT_EQ(panel.presses, 1);
    click(240, 200); // where the button's pixels are, which in window units is beside the panel
    EXPECT_EQ(panel.presses, 1);
}
