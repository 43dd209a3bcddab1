/*
 * Turns the lists of a finished ImGui frame into SDL vertices and int indices, then issues their
 * commands in order against those two buffers. Render saves the renderer's state in a local
 * object, sets its own, and the local's destructor puts the old state back on return. The font
 * texture reaches the draw calls indirectly: CreateFontTexture stores it as the atlas's texture
 * id, and the commands that draw text carry that id.
 */
#include "engine/debug/ImGuiRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Verdalune::Engine {

namespace {

constexpr const char* kBackendName = "verdalune_sdl_renderer";

// What the frame changes, to be put back after it.
struct SavedState {
    explicit SavedState(SDL_Renderer* r) : renderer(r) {
        SDL_RenderGetScale(r, &scaleX, &scaleY);
        SDL_RenderGetViewport(r, &viewport);
        // Kept apart from the rectangle because setting any rectangle turns clipping on. Only a
        // null one turns it off again.
        clipped = SDL_RenderIsClipEnabled(r);
        SDL_RenderGetClipRect(r, &clip);
        SDL_GetRenderDrawColor(r, &color.r, &color.g, &color.b, &color.a);
        SDL_GetRenderDrawBlendMode(r, &blend);
    }
    ~SavedState() {
        // The viewport and clip are kept in units of the scale: the scale goes back first.
        SDL_RenderSetScale(renderer, scaleX, scaleY);
        SDL_RenderSetViewport(renderer, &viewport);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_SetRenderDrawBlendMode(renderer, blend);
    }
    // A copy would put the state back a second time, at some later moment.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

    SDL_Renderer* renderer;
    float scaleX = 1, scaleY = 1;
    SDL_Rect viewport{};
    bool clipped = false;
    SDL_Rect clip{};
    SDL_Color color{};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
};

// The pixels whose centres lie in [from, to).
int FirstPixel(float from) { return static_cast<int>(std::ceil(from - 0.5f)); }

// The cast keeps the low byte of the shifted value. With shifts of 0, 8, 16 and 24 for R, G, B and
// A, 0x80402010 gives r 0x10, g 0x20, b 0x40, a 0x80.
SDL_Color Unpack(ImU32 c) {
    return SDL_Color{static_cast<Uint8>(c >> IM_COL32_R_SHIFT), static_cast<Uint8>(c >> IM_COL32_G_SHIFT),
                     static_cast<Uint8>(c >> IM_COL32_B_SHIFT), static_cast<Uint8>(c >> IM_COL32_A_SHIFT)};
}

} // namespace

ImGuiRenderer::ImGuiRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = kBackendName;
    // Tells ImGui that Render honours VtxOffset, so a list may hold more vertices than a 16-bit
    // index can reach.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

ImGuiRenderer::~ImGuiRenderer() {
    ImGuiIO& io = ImGui::GetIO();
    if (font_) {
        // The id is cleared only while it is still this texture; one set by someone else since
        // then stays.
        if (io.Fonts->TexID == static_cast<ImTextureID>(font_)) io.Fonts->SetTexID(nullptr);
        SDL_DestroyTexture(font_);
    }
    io.BackendRendererName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
}

// May be called again after the fonts change. The new texture is complete before the old one is
// destroyed, so a failure leaves the previous font_ in use.
bool ImGuiRenderer::CreateFontTexture() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    SDL_Texture* texture =
        pixels ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height)
               : nullptr;
    // The pitch is in bytes, four to a pixel: an atlas 512 wide has rows of 2048.
    if (!texture || SDL_UpdateTexture(texture, nullptr, pixels, width * 4) != 0) {
        Log::Error(std::string("Cannot make the debug overlay's font texture: ") + SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        return false;
    }
    // Textured triangles blend by the texture's own mode, not the renderer's draw blend mode.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (font_) SDL_DestroyTexture(font_);
    font_ = texture;
    io.Fonts->SetTexID(static_cast<ImTextureID>(font_));
    return true;
}

void ImGuiRenderer::SetUpState() const {
    // Draw lists come in output pixels over the whole target.
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND); // the blend of untextured triangles
}

void ImGuiRenderer::Render(const ImDrawData* data) {
    if (!data || data->CmdListsCount == 0) return;
    const ImVec2 origin = data->DisplayPos;
    const ImVec2 scale = data->FramebufferScale;
    const float outputW = data->DisplaySize.x * scale.x;
    const float outputH = data->DisplaySize.y * scale.y;
    // A display with no area has nothing to draw, and returning here leaves the renderer
    // untouched.
    if (outputW <= 0 || outputH <= 0) return;

    SavedState saved(renderer_);
    SetUpState();
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // The buffers are members so that their capacity carries over from list to list and frame
        // to frame.
        vertices_.resize(static_cast<std::size_t>(list->VtxBuffer.Size));
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            // Positions become output pixels here. With a display origin of 100 and a scale of 2,
            // x = 150 lands on pixel 100.
            const ImDrawVert& v = list->VtxBuffer[i];
            vertices_[static_cast<std::size_t>(i)] =
                SDL_Vertex{SDL_FPoint{(v.pos.x - origin.x) * scale.x, (v.pos.y - origin.y) * scale.y}, Unpack(v.col),
                           SDL_FPoint{v.uv.x, v.uv.y}};
        }
        // SDL_RenderGeometry is given int indices, so ImGui's own index type is widened.
        indices_.assign(list->IdxBuffer.begin(), list->IdxBuffer.end());

        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset marker is a special value to compare with, not a function to call.
                // After any other callback the state stays as the callback left it until such a
                // marker comes.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState) SetUpState();
                else cmd.UserCallback(list, &cmd);
                continue;
            }
            // Both edges go through FirstPixel, so clips that share an edge neither overlap nor
            // leave a gap. At scale 1 an x range of 10.4 to 20.6 gives x0 = 10 and x1 = 21, which
            // is pixels 10 to 20.
            const int x0 = std::max(0, FirstPixel((cmd.ClipRect.x - origin.x) * scale.x));
            const int y0 = std::max(0, FirstPixel((cmd.ClipRect.y - origin.y) * scale.y));
            const int x1 = std::min(FirstPixel(outputW), FirstPixel((cmd.ClipRect.z - origin.x) * scale.x));
            const int y1 = std::min(FirstPixel(outputH), FirstPixel((cmd.ClipRect.w - origin.y) * scale.y));
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderSetClipRect(renderer_, &clip);
            // Indices count from VtxOffset, so the vertex pointer moves forward and the count
            // shrinks to match: 70000 vertices with an offset of 65000 leave 5000.
            const int drawn = SDL_RenderGeometry(
                renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()), vertices_.data() + cmd.VtxOffset,
                static_cast<int>(vertices_.size() - cmd.VtxOffset), indices_.data() + cmd.IdxOffset,
                static_cast<int>(cmd.ElemCount));
            // Logged once per renderer, since a failing draw would likely repeat every frame. The
            // remaining commands are still tried.
            if (drawn != 0 && !failureLogged_) {
                failureLogged_ = true;
                Log::Error(std::string("The debug overlay cannot draw: ") + SDL_GetError());
            }
        }
    }
}

} // namespace Verdalune::Engine
