#include "engine/debug/ImGuiRenderer.h"

#include "engine/render/Font.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <functional>

using namespace Verdalune::Engine;

namespace {

constexpr int kWidth = 240, kHeight = 160;
constexpr Color kGameGreen{0, 1, 0, 1};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};

// A headless renderer with a game frame (all green) under a fresh ImGui context.
class ImGuiRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer_ = SdlRenderer::CreateHeadless(kWidth, kHeight, fonts_);
        ASSERT_TRUE(renderer_);
        context_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(context_);
        ImGui::GetIO().IniFilename = nullptr;
        ImGuiStyle& style = ImGui::GetStyle();
        style.WindowRounding = 0;
        style.WindowBorderSize = 0;
        style.ChildBorderSize = 0;
        style.Colors[ImGuiCol_WindowBg] = ImVec4(0, 0, 1, 1);
        style.Colors[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
        backend_ = std::make_unique<ImGuiRenderer>(renderer_->Native());
        ASSERT_TRUE(backend_->CreateFontTexture());
    }
    void TearDown() override {
        backend_.reset();
        ImGui::DestroyContext(context_);
    }

    // Runs `frames` ImGui frames of `widgets` over a fresh green game frame and returns the last picture.
    Bitmap Draw(const std::function<void()>& widgets, float framebufferScale = 1, int frames = 2) {
        for (int f = 0; f < frames; ++f) {
            renderer_->BeginFrame(kGameGreen);
            ImGuiIO& io = ImGui::GetIO();
            io.DisplaySize = ImVec2(kWidth / framebufferScale, kHeight / framebufferScale);
            io.DisplayFramebufferScale = ImVec2(framebufferScale, framebufferScale);
            io.DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            widgets();
            ImGui::Render();
            backend_->Render(ImGui::GetDrawData());
        }
        return renderer_->Screenshot();
    }

    // A plain blue window at pos, of size, in display units.
    static bool BeginPlainWindow(const char* name, ImVec2 pos, ImVec2 size) {
        ImGui::SetNextWindowPos(pos);
        ImGui::SetNextWindowSize(size);
        return ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    }

    FontLibrary fonts_; // lent to the renderer
    std::unique_ptr<SdlRenderer> renderer_;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<ImGuiRenderer> backend_;
};

} // namespace

TEST_F(ImGuiRendererTest, AWindowCoversExactlyItsRectangleAtEveryFramebufferScale) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // In pixels: x 20..119, y 30..109 whatever the scale.
        const Bitmap shot = Draw([&] {
            BeginPlainWindow("w", ImVec2(20 / scale, 30 / scale), ImVec2(100 / scale, 80 / scale));
            ImGui::End();
        }, scale);
        for (auto [x, y] : {std::pair{20, 30}, {119, 30}, {20, 109}, {119, 109}, {70, 60}})
            EXPECT_EQ(shot.At(x, y), kBlue) << x << "," << y;
        for (auto [x, y] : {std::pair{19, 30}, {120, 30}, {20, 29}, {20, 110}, {200, 140}, {0, 0}})
            EXPECT_EQ(shot.At(x, y), kGreen) << x << "," << y;
    }
}

// A button half scrolled out of the top of a child region, and a rectangle drawn
// past the child and past the window: nothing of them lands outside the clip.
TEST_F(ImGuiRendererTest, GeometryOutsideAClipRectangleLeavesThosePixelsAlone) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        ImVec2 clipMin, clipMax;
        const Bitmap shot = Draw([&] {
            BeginPlainWindow("w", ImVec2(10 / scale, 10 / scale), ImVec2(150 / scale, 120 / scale));
            ImGui::SetCursorPos(ImVec2(20 / scale, 40 / scale));
            ImGui::BeginChild("list", ImVec2(100 / scale, 50 / scale), false, ImGuiWindowFlags_NoScrollbar);
            ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(1, 0, 0, 1));
            for (int i = 0; i < 6; ++i) ImGui::Button("##b", ImVec2(80 / scale, 30 / scale));
            ImGui::PopStyleColor();
            ImGui::SetScrollY(15 / scale + ImGui::GetStyle().ItemSpacing.y); // the second button half out
            ImDrawList* list = ImGui::GetWindowDrawList();
            clipMin = list->GetClipRectMin();
            clipMax = list->GetClipRectMax();
            // From inside the child to the right, across the window's edge into the game.
            list->AddRectFilled(ImVec2(clipMin.x + 90 / scale, clipMin.y + 20 / scale),
                                ImVec2(clipMin.x + 220 / scale, clipMin.y + 30 / scale), IM_COL32(255, 0, 0, 255));
            ImGui::EndChild();
            ImGui::End();
        }, scale, 3);
        const int left = static_cast<int>(clipMin.x * scale), top = static_cast<int>(clipMin.y * scale);
        const int right = static_cast<int>(clipMax.x * scale);
        ASSERT_EQ(left, 30);
        ASSERT_EQ(top, 50);
        ASSERT_EQ(right, 130);

        // The geometry really reaches past the clip (the renderer, not ImGui, cut it).
        float highestRed = 1e9f, rightmostRed = -1e9f;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int n = 0; n < data->CmdListsCount; ++n)
            for (const ImDrawVert& v : data->CmdLists[n]->VtxBuffer)
                if (v.col == IM_COL32(255, 0, 0, 255)) {
                    highestRed = std::min(highestRed, v.pos.y * scale);
                    rightmostRed = std::max(rightmostRed, v.pos.x * scale);
                }
        ASSERT_LT(highestRed, top - 5);
        ASSERT_GT(rightmostRed, 200);

        EXPECT_EQ(shot.At(left + 5, top), kRed);      // the visible half of the button
        EXPECT_EQ(shot.At(left + 5, top - 1), kBlue);  // its hidden half: the window shows
        EXPECT_EQ(shot.At(left + 5, top - 8), kBlue);
        EXPECT_EQ(shot.At(right - 5, top + 25), kRed); // the rectangle inside the child
        EXPECT_EQ(shot.At(right, top + 25), kBlue);    // beyond the child, inside the window
        EXPECT_EQ(shot.At(200, top + 25), kGreen);     // beyond the window: the game's pixels
    }
}

TEST_F(ImGuiRendererTest, TextIsDrawnFromTheFontTexture) {
    ImVec2 min, max;
    auto widgets = [&] {
        BeginPlainWindow("w", ImVec2(10, 10), ImVec2(200, 60));
        ImGui::TextUnformatted("Forest 123 overlay");
        min = ImGui::GetItemRectMin();
        max = ImGui::GetItemRectMax();
        ImGui::End();
    };
    // How much of the text's box is ink (bright) and how much the window behind.
    auto inkShare = [&](const Bitmap& shot) {
        int ink = 0, all = 0;
        for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
            for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x, ++all)
                if (shot.At(x, y).r > 128 && shot.At(x, y).g > 128) ++ink;
        return static_cast<double>(ink) / std::max(1, all);
    };
    const double textured = inkShare(Draw(widgets));
    // Without the atlas every glyph is a solid box.
    ImGui::GetIO().Fonts->SetTexID(nullptr);
    const double boxes = inkShare(Draw(widgets));
    EXPECT_GT(textured, 0.05);         // letters are there...
    EXPECT_LT(textured, 0.6 * boxes);  // ...with the shapes of the atlas, the window between their strokes
}

TEST_F(ImGuiRendererTest, TheGameRenderersStateIsAsItWasAfterTheOverlay) {
    SDL_Renderer* sdl = renderer_->Native();
    struct Case {
        const char* what;
        bool clip;
        float scale;
    };
    for (const Case& c : {Case{"no clip", false, 1}, Case{"clipped", true, 1}, Case{"scaled and clipped", true, 2}}) {
        SCOPED_TRACE(c.what);
        renderer_->BeginFrame(kGameGreen);
        SDL_RenderSetScale(sdl, c.scale, c.scale);
        const SDL_Rect gameClip{5, 6, 40, 30};
        if (c.clip) SDL_RenderSetClipRect(sdl, &gameClip);
        SDL_SetRenderDrawColor(sdl, 1, 2, 3, 4);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_ADD);
        SDL_Rect viewportBefore;
        SDL_RenderGetViewport(sdl, &viewportBefore);

        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(kWidth, kHeight);
        io.DisplayFramebufferScale = ImVec2(1, 1);
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        BeginPlainWindow("w", ImVec2(100, 100), ImVec2(50, 40));
        ImGui::TextUnformatted("x");
        ImGui::End();
        ImGui::Render();
        backend_->Render(ImGui::GetDrawData());

        float sx = 0, sy = 0;
        SDL_RenderGetScale(sdl, &sx, &sy);
        EXPECT_EQ(sx, c.scale);
        EXPECT_EQ(sy, c.scale);
        SDL_Rect viewport, clip;
        SDL_RenderGetViewport(sdl, &viewport);
        EXPECT_TRUE(SDL_RectEquals(&viewport, &viewportBefore));
        EXPECT_EQ(SDL_RenderIsClipEnabled(sdl), c.clip ? SDL_TRUE : SDL_FALSE);
        if (c.clip) {
            SDL_RenderGetClipRect(sdl, &clip);
            EXPECT_TRUE(SDL_RectEquals(&clip, &gameClip)) << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h;
        }
        Uint8 r, g, b, a;
        SDL_GetRenderDrawColor(sdl, &r, &g, &b, &a);
        EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{1, 2, 3, 4}));
        SDL_BlendMode blend;
        SDL_GetRenderDrawBlendMode(sdl, &blend);
        EXPECT_EQ(blend, SDL_BLENDMODE_ADD);

        // The overlay drew in output pixels whatever the game's scale.
        const Bitmap shot = renderer_->Screenshot();
        EXPECT_EQ(shot.At(101, 101), kBlue);
        EXPECT_EQ(shot.At(151, 101), kGreen);
        SDL_RenderSetScale(sdl, 1, 1);
    }
}
