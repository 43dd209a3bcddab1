#include "engine/debug/DebugOverlay.h"

#include "engine/debug/ImGuiRenderer.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

namespace Verdalune::Engine {

// Makes the overlay's context current for one call, whatever another overlay left current.
class DebugOverlay::ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* previous_;
};

DebugOverlay::DebugOverlay(SDL_Renderer* renderer, SDL_Window* window, Panel panel)
    : renderer_(renderer), window_(window), panel_(std::move(panel)) {
    IMGUI_CHECKVERSION();
    ContextScope scope(nullptr);
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no settings file in the working directory
    io.LogFilename = nullptr;
    // The game's cursor is left alone (a shape set for the overlay would outlive it).
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    backend_ = std::make_unique<ImGuiRenderer>(renderer_);
    backend_->CreateFontTexture();
    if (window_) platform_ = ImGui_ImplSDL2_InitForSDLRenderer(window_);
}

DebugOverlay::~DebugOverlay() {
    ImGuiContext* previous = inFrame_ ? outside_ : ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    if (inFrame_) ImGui::EndFrame();
    if (platform_) ImGui_ImplSDL2_Shutdown();
    backend_.reset();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

bool DebugOverlay::HandleEvent(const SDL_Event& event) {
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.keysym.sym == SDLK_F1) {
        if (event.type == SDL_KEYDOWN && !event.key.repeat) visible_ = !visible_;
        return true;
    }
    if (!platform_) return false;
    ContextScope scope(context_);
    if (!visible_) {
        // Hidden, ImGui hears only of keys let go (so none stays held) and of the window:
        // a click or a scroll it kept would act when the overlay shows again.
        if (event.type == SDL_KEYUP || event.type == SDL_WINDOWEVENT) ImGui_ImplSDL2_ProcessEvent(&event);
        return false;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return io.WantCaptureKeyboard;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING: return io.WantTextInput;
    default: return false;
    }
}

void DebugOverlay::Draw() {
    if (!visible_) return;
    BeginFrame();
    if (panel_) panel_();
    EndFrame();
}

void DebugOverlay::BeginFrame(float dt) {
    if (inFrame_) return;
    outside_ = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    inFrame_ = true;

    const Uint64 now = SDL_GetPerformanceCounter();
    if (dt <= 0) {
        dt = lastFrame_ ? static_cast<float>(now - lastFrame_) / static_cast<float>(SDL_GetPerformanceFrequency())
                        : 1.0f / 60;
    }
    lastFrame_ = now;

    ImGuiIO& io = ImGui::GetIO();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (platform_) {
        ImGui_ImplSDL2_NewFrame();
        // Display units are the window's; the renderer may have more pixels (high density).
        int winW = 0, winH = 0;
        SDL_GetWindowSize(window_, &winW, &winH);
        if (winW > 0 && winH > 0)
            io.DisplayFramebufferScale = ImVec2(static_cast<float>(outW) / static_cast<float>(winW),
                                                static_cast<float>(outH) / static_cast<float>(winH));
    } else {
        io.DisplaySize = ImVec2(static_cast<float>(outW), static_cast<float>(outH));
        io.DisplayFramebufferScale = ImVec2(1, 1);
    }
    // A shown-again overlay or a stalled frame is not a jump in its animations.
    io.DeltaTime = std::clamp(dt, 1e-4f, 0.1f);
    ImGui::NewFrame();
}

void DebugOverlay::EndFrame() {
    if (!inFrame_) return;
    ImGui::Render();
    backend_->Render(ImGui::GetDrawData());
    inFrame_ = false;
    ImGui::SetCurrentContext(outside_);
}

} // namespace Verdalune::Engine
