#pragma once
// The renderer over SDL_Renderer: on a window (hardware accelerated where
// there is a display) or headless, into an off-screen picture with the
// software renderer and no display at all, which draws the same frame
// pixel-identically from run to run.

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resample.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Verdalune::Engine {

class FontLibrary;

// Words are drawn with `fonts`, which must outlive the renderer.
class SdlRenderer final : public Renderer {
public:
    // How the off-screen renderer paints a frame: all of it, or only where the
    // frame's draws differ from the frame before's, onto that frame's pixels
    // (the same pixels for less work; the draws are kept until the frame ends).
    enum class Repaint { Everything, WhatChanged };

    // Null (and a log line) when the picture cannot be made.
    static std::unique_ptr<SdlRenderer> CreateHeadless(int width, int height, FontLibrary& fonts,
                                                       Repaint repaint = Repaint::WhatChanged);
    // Draws with a renderer owned by someone else (a window).
    SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Vec2 OutputSize() const override;
    void BeginFrame(Color background) override;
    void EndFrame() override;
    void FillRoundedRect(const RectF& rect, float radius, Color top, Color bottom, float feather) override;
    void FillCircle(Vec2 centre, float radius, Color color) override;
    void DrawBitmap(const Bitmap& bitmap, const RectF& rect, Color tint, bool flipX = false,
                    bool flipY = false) override;
    void DrawText(std::string_view utf8, int size, bool bold, Vec2 topLeft, Color color,
                  float stretch = 1) override;
    void PushClip(const RectF& rect) override;
    void PopClip() override;
    Bitmap Screenshot() override;
    void ForgetBitmaps() override;

    // The SDL renderer underneath, for drawing code of its own (a debug overlay).
    // What that code draws is none of the draws kept for a frame, and it may change
    // the SDL renderer's state: from then on every frame is painted whole by SDL.
    SDL_Renderer* Native();

    // Drops every cached text texture (font change).
    void ForgetTexts();

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, FontLibrary& fonts, Repaint repaint);
    void Evict();
    SDL_Texture* DotTexture();

    // A draw: done now, or kept for the end of the frame.
    void Submit(Draw draw);
    // Does it, within `area` when given (and then under the draw's own clip too).
    void Run(const Draw& draw, const PixelRect* area);
    // The kept draws onto the picture, where they differ from the frame before's.
    void Paint();
    void PaintIfKept();
    void EndKeptFrame();
    PixelRect OutputRect() const;
    // A translucent colour over the picture's pixels in `area`, as SDL's own
    // blending gives it, through a table per channel that SDL filled.
    void BlendFill(const Draw& draw, const PixelRect& area);
    struct FillTable {
        std::array<std::uint8_t, 256> channel[4]; // by byte in a pixel
    };
    FillTable MakeFillTable(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) const;
    bool FillTablesMatchSdl();

    SDL_Renderer* renderer_ = nullptr;
    FontLibrary& fonts_;
    SDL_Surface* target_ = nullptr; // headless only, owned
    bool ownsRenderer_ = false;
    bool presents_ = true;
    bool software_ = true;
    std::uint64_t frame_ = 0;

    // The colour is part of the picture: drawing it then needs no colour blending pass.
    struct TextKey {
        std::string text;
        int px;
        bool bold;
        std::uint32_t rgb;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t used = 0;
    };
    std::unordered_map<TextKey, TextEntry, TextKeyHash> texts_;

    struct BitmapKey {
        const Bitmap* bitmap;
        int w, h; // 0,0: the picture at its own size
        bool operator==(const BitmapKey&) const = default;
    };
    struct BitmapKeyHash {
        std::size_t operator()(const BitmapKey& k) const;
    };
    struct BitmapEntry {
        SDL_Texture* texture = nullptr;
        std::uint64_t used = 0;
    };
    std::unordered_map<BitmapKey, BitmapEntry, BitmapKeyHash> bitmaps_;
    // Rounded, graded panels as pictures of their exact pixel size.
    struct PanelKey {
        int w, h;
        int radius2, feather2; // half pixels
        Rgba top, bottom;
        bool operator==(const PanelKey&) const = default;
    };
    struct PanelKeyHash {
        std::size_t operator()(const PanelKey& k) const;
    };
    std::unordered_map<PanelKey, BitmapEntry, PanelKeyHash> panels_;
    SDL_Texture* dot_ = nullptr;

    std::vector<PixelRect> clips_;

    // Painting only what changed (off-screen only: a window's picture is its own).
    bool keeps_ = false;
    bool inFrame_ = false;
    bool painted_ = false;    // the kept draws are on the picture already
    bool lastValid_ = false;  // the picture is the frame before's draws, in last_
    bool repaintAll_ = false; // textures went this frame: compare nothing with it
    std::vector<Draw> draws_, lastDraws_;
    Rgba background_{}, lastBackground_{};
    PixelRect lastOutput_{};
    bool fastFills_ = false;
    std::unordered_map<std::uint32_t, FillTable> fillTables_;
};

} // namespace Verdalune::Engine
