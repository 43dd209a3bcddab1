#pragma once
// Draws Dear ImGui frames with an SDL_Renderer: each draw command becomes one
// SDL_RenderGeometry call under its clip rectangle, in output pixels (ImGui's
// display units times its framebuffer scale), and the font atlas is an SDL
// texture. The renderer's own state (clip, viewport, scale, draw colour and
// blend mode) is as it was after each frame, so the game's drawing around the
// overlay is not disturbed.
//
// Works with the ImGui context current when it is made; that context must be
// current for every call, the destructor included.

#include <vector>

struct ImDrawData;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace Verdalune::Engine {

class ImGuiRenderer {
public:
    explicit ImGuiRenderer(SDL_Renderer* renderer);
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // Builds the font atlas and uploads it as the fonts' texture. False (and a log
    // line) when the texture cannot be made: text then draws as blank boxes.
    bool CreateFontTexture();
    SDL_Texture* FontTexture() const { return font_; }

    // Draws a finished frame (ImGui::GetDrawData() after ImGui::Render()).
    void Render(const ImDrawData* data);

private:
    void SetUpState() const;

    SDL_Renderer* renderer_;
    SDL_Texture* font_ = nullptr;
    bool failureLogged_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace Verdalune::Engine
