/*
 * Draws the interface through an SDL renderer, either one passed in or a software one painting an
 * off-screen surface. Drawing calls turn canvas units into pixels, find or make a cached texture,
 * and hand a Draw to Submit. Submit runs it at once, or, when the renderer keeps frames, records
 * it so that Paint can compare the list with the last frame's and repaint just the areas that
 * changed. Recorded draws hold bare texture pointers, so pending ones must be painted before a
 * texture they name is destroyed. Cache entries carry the frame of their last use, by which Evict
 * drops old ones.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace Verdalune::Engine {

namespace {

// Clamps first, so colours outside 0..1 cannot wrap round in the byte; 0.5 becomes 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c, float alphaScale = 1) {
    return SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alphaScale)};
}


// A pixel coordinate as an int. Runaway values (a NaN, a scale gone wild) stay
// far off the output instead of overflowing.
int PixelInt(float v) {
    // Up to 2^24 a float holds every whole number exactly, and the sum or difference of two such
    // values still fits an int. The NaN test comes first because clamp would let a NaN through to
    // the cast.
    constexpr float kFar = 1 << 24;
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

bool Finite(const RectF& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// The software renderer scales a copy that reaches past the output through a
// picture of the whole destination: a destination many screens large would
// ask for gigabytes. Such copies are cut to the texels that land on the output;
// ordinary ones are left exactly as they are. False: nothing to draw.
bool FitCopy(Vec2 output, int texW, int texH, bool flipX, bool flipY, SDL_FRect& dst, SDL_Rect& src) {
    // Starts as the whole texture, which is what the caller draws when the destination needs no
    // cut.
    src = SDL_Rect{0, 0, texW, texH};
    if (!std::isfinite(dst.x) || !std::isfinite(dst.y) || !std::isfinite(dst.w) || !std::isfinite(dst.h)) return false;
    if (dst.w <= 0 || dst.h <= 0 || texW <= 0 || texH <= 0) return false;
    if (dst.x >= output.x || dst.y >= output.y || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return false;
    if (dst.w <= 2 * output.x && dst.h <= 2 * output.y) return true;
    // Cuts one axis to the texels that show. With at -3000, size 8000, output 1000 and 80 texels,
    // a texel is 100 pixels wide: first is 30, last is 40, and the part lands at 0, 1000 wide.
    // Mirrored, the texels come from the other end, 40 to 50, because the flip is applied to the
    // cut part alone.
    const auto cut = [](float at, float size, float out, int texels, bool flip, int& s0, int& count, float& d, float& dSize) {
        const float perTexel = size / static_cast<float>(texels);
        const int first = std::clamp(static_cast<int>(std::floor((std::max(0.0f, -at)) / perTexel)), 0, texels - 1);
        // Keeping last above first leaves at least one texel, so the source is never empty.
        const int last = std::clamp(static_cast<int>(std::ceil((std::min(size, out - at)) / perTexel)), first + 1, texels);
        count = last - first;
        s0 = flip ? texels - last : first;
        d = at + static_cast<float>(first) * perTexel;
        dSize = static_cast<float>(count) * perTexel;
    };
    const SDL_FRect whole = dst;
    cut(whole.x, whole.w, output.x, texW, flipX, src.x, src.w, dst.x, dst.w);
    cut(whole.y, whole.h, output.y, texH, flipY, src.y, src.h, dst.y, dst.h);
    // The cut ends on whole texels, so it can still overhang the output by part of a texel at each
    // side. That passes this test unless single texels are themselves enormous.
    if (dst.w <= 4 * output.x && dst.h <= 4 * output.y) return true;
    // Texels larger than the screen: the texel under the middle of what shows fills it.
    const float l = std::max(0.0f, whole.x), t = std::max(0.0f, whole.y);
    const float r = std::min(output.x, whole.x + whole.w), b = std::min(output.y, whole.y + whole.h);
    // Finds the texel under a pixel: at -40000, size 100000, 2 texels and mid 500 give 0.81, so
    // texel 0, or texel 1 when mirrored.
    const auto texel = [](float at, float size, float mid, int texels, bool flip) {
        const int k = std::clamp(static_cast<int>((mid - at) / size * static_cast<float>(texels)), 0, texels - 1);
        return flip ? texels - 1 - k : k;
    };
    src = SDL_Rect{texel(whole.x, whole.w, (l + r) / 2, texW, flipX), texel(whole.y, whole.h, (t + b) / 2, texH, flipY),
                   1, 1};
    dst = SDL_FRect{l, t, r - l, b - t};
    return true;
}

// Returns a texture the caller must destroy, or null after logging. The caches store that null
// too, so a failed upload is not repeated on the next draw.
SDL_Texture* Upload(SDL_Renderer* renderer, const Bitmap& bitmap) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap.width,
                                       bitmap.height);
    if (!t) {
        Log::Error(std::string("Cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    // The pitch of four bytes per pixel relies on the bitmap's rows being packed without gaps.
    SDL_UpdateTexture(t, nullptr, bitmap.pixels.data(), bitmap.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// A copy of part of a texture to a float rectangle, colour and alpha modulated:
// stretched unless it lands on whole pixels at the part's own size, unmirrored.
Draw Copied(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod, int flip) {
    Draw d;
    d.texture = texture;
    d.src = {src.x, src.y, src.w, src.h};
    d.r = mod.r;
    d.g = mod.g;
    d.b = mod.b;
    d.a = mod.a;
    // Both position and size must match for the plain copy: a 64x64 part at (10, 20) qualifies, at
    // (10.5, 20) it is scaled. Very large floats are whole numbers as well, so the 1e8 bound is
    // what keeps the casts to int valid.
    const bool whole = dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y) && dst.w == static_cast<float>(src.w) &&
                       dst.h == static_cast<float>(src.h) && std::abs(dst.x) < 1e8f && std::abs(dst.y) < 1e8f;
    if (whole && flip == 0) {
        d.kind = Draw::Kind::Copy;
        d.dst = {static_cast<int>(dst.x), static_cast<int>(dst.y), src.w, src.h};
    } else {
        d.kind = Draw::Kind::Scaled;
        d.flip = static_cast<std::uint8_t>(flip);
        d.fx = dst.x;
        d.fy = dst.y;
        d.fw = dst.w;
        d.fh = dst.h;
    }
    return d;
}

constexpr int kDotSize = 64;

// Destroys the cached textures whose entries `drop` picks, and forgets them.
template <class Cache, class Pred>
void DestroyTextures(Cache& cache, Pred drop) {
    for (auto it = cache.begin(); it != cache.end();) {
        // Entries whose texture is null are forgotten in the same way, which gives the next use a
        // fresh try at making them.
        if (drop(it->second)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

// Doubling the pixel size leaves the lowest bit for bold, so 24 regular adds 48 and 24 bold adds
// 49.
std::size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    return std::hash<std::string>{}(k.text) * 31 + static_cast<std::size_t>(k.px) * 2 + (k.bold ? 1 : 0) +
           static_cast<std::size_t>(k.rgb) * 0x9E3779B1u;
}

// The colours are mixed in one after the other, so a gradient and the same gradient upside down
// generally land on different hashes.
std::size_t SdlRenderer::PanelKeyHash::operator()(const PanelKey& k) const {
    std::size_t h = static_cast<std::size_t>(k.w) * 73856093u ^ static_cast<std::size_t>(k.h) * 19349663u;
    h ^= static_cast<std::size_t>(k.radius2) * 83492791u ^ static_cast<std::size_t>(k.feather2) * 2654435761u;
    auto mix = [&](const Rgba& c) { h = h * 31 + ((static_cast<std::size_t>(c.r) << 24) | (c.g << 16) | (c.b << 8) | c.a); };
    mix(k.top);
    mix(k.bottom);
    return h;
}

// Hashes the picture's address, not its pixels. The size tells the reduced copies of one picture
// apart, with 0 x 0 standing for the picture at its own size.
std::size_t SdlRenderer::BitmapKeyHash::operator()(const BitmapKey& k) const {
    return std::hash<const void*>{}(k.bitmap) ^ (static_cast<std::size_t>(k.w) << 20) ^ static_cast<std::size_t>(k.h);
}

// Until the object exists nobody else owns the surface, so it is freed by hand when the renderer
// cannot be made. On success the new object owns both. Sizes are forced into 1..8192.
std::unique_ptr<SdlRenderer> SdlRenderer::CreateHeadless(int width, int height, FontLibrary& fonts,
                                                         Repaint repaint) {
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Cannot make an off-screen picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Cannot start the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, fonts, repaint));
}

// Asks SDL whether this renderer is a software one, since FillRoundedRect picks its way of filling
// a panel's middle by that answer.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    FitCanvas(OutputSize());
}

// Owns the renderer and the surface and presents nothing. Recording draws is switched on just for
// Repaint::WhatChanged; otherwise draws run as they arrive.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, FontLibrary& fonts, Repaint repaint)
    : renderer_(renderer), fonts_(fonts), target_(target), ownsRenderer_(true), presents_(false),
      keeps_(repaint == Repaint::WhatChanged) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    FitCanvas(OutputSize());
    // Reads the format of target_, so the surface must already be set. The check is skipped when
    // frames are not kept, as the tables are then unused.
    fastFills_ = keeps_ && FillTablesMatchSdl();
}

// The order matters: ForgetTexts first paints what is still recorded, while the panel and dot
// textures those draws may name are alive. Textures then go before their renderer, and the
// renderer before the surface it paints on.
SdlRenderer::~SdlRenderer() {
    ForgetTexts();
    ForgetBitmaps();
    DestroyTextures(panels_, [](const auto&) { return true; });
    if (dot_) SDL_DestroyTexture(dot_);
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

Vec2 SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    if (target_) {
        w = target_->w;
        h = target_->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::BeginFrame(Color background) {
    if (inFrame_) EndKeptFrame(); // a frame begun again without its end
    ++frame_;
    stats_ = RenderStats{};
    // Measured again each frame, so scale and offset follow an output that changed size.
    FitCanvas(OutputSize());
    // A push left without its pop in the last frame must not cut this one.
    clips_.clear();
    const SDL_Color c = ToSdl(background);
    if (keeps_) {
        // Painted at the end of the frame, over the picture of the frame before.
        inFrame_ = true;
        painted_ = false;
        background_ = {c.r, c.g, c.b, 255};
        return;
    }
    // The clip stack has just been emptied, and when draws run at once SDL's own clip has to agree
    // with it.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::EndFrame() {
    // Painting comes before Evict because the recorded draws name cached textures. Entries used in
    // this frame carry its number and are not stale, so the list kept for the next comparison
    // still points at living textures.
    EndKeptFrame();
    Evict();
    stats_.cachedTexts = static_cast<int>(texts_.size());
    stats_.cachedBitmaps = static_cast<int>(bitmaps_.size());
    if (presents_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::EndKeptFrame() {
    if (!inFrame_) return;
    PaintIfKept();
    inFrame_ = false;
    // This frame's list becomes the one to compare with, and the older vector is emptied for
    // reuse.
    lastDraws_.swap(draws_);
    draws_.clear();
    lastBackground_ = background_;
    lastOutput_ = OutputRect();
    // If textures were forgotten during the frame, the list may name ones already destroyed. It is
    // then not compared with, and the next frame is painted whole.
    lastValid_ = !repaintAll_;
    repaintAll_ = false;
}

SDL_Renderer* SdlRenderer::Native() {
    // The caller may draw with SDL directly, which the recorded lists would know nothing of. What
    // is pending is painted first, so outside drawing lands on top, and from here draws go
    // straight to SDL.
    if (keeps_) {
        PaintIfKept();
        keeps_ = fastFills_ = false;
        repaintAll_ = lastValid_ = false;
        if (!clips_.empty()) {
            const SDL_Rect sr{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
            SDL_RenderSetClipRect(renderer_, &sr);
        }
    }
    return renderer_;
}

PixelRect SdlRenderer::OutputRect() const {
    const Vec2 out = OutputSize();
    return {0, 0, static_cast<int>(out.x), static_cast<int>(out.y)};
}

void SdlRenderer::Submit(Draw draw) {
    // The clip is copied into the draw because PopClip may have removed it from the stack by the
    // time the draw is painted.
    if (!clips_.empty()) {
        draw.clipped = true;
        draw.clip = clips_.back();
    }
    if (!keeps_) return Run(draw, nullptr); // the clip is set already
    draw.Bound(OutputRect());
    if (!inFrame_) {
        // Outside a frame: drawn at once, and the next frame paints everything.
        repaintAll_ = lastValid_ = false;
        Run(draw, nullptr);
        return;
    }
    // The draw is still recorded as well, since the next frame compares itself with the complete
    // list.
    if (painted_) Run(draw, nullptr); // after a look at the picture: onto it at once
    draws_.push_back(draw);
}

void SdlRenderer::PaintIfKept() {
    if (keeps_ && inFrame_ && !painted_) Paint();
}

void SdlRenderer::Paint() {
    // Set before painting, so later calls in the same frame do not paint the list a second time
    // and blend translucent draws twice.
    painted_ = true;
    const PixelRect out = OutputRect();
    const Rgba bg = background_;
    // A comparison is worth something only against a valid frame with the same background and
    // output size. Otherwise everything is cleared and drawn in order.
    if (!lastValid_ || bg != lastBackground_ || out != lastOutput_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);
        for (const Draw& d : draws_)
            Run(d, nullptr);
        return;
    }
    for (const PixelRect& area : ChangedAreas(lastDraws_, draws_, out)) {
        // What the frame's clear left there, then every draw that reaches it, in order.
        Draw clear;
        clear.kind = Draw::Kind::Fill;
        clear.blend = SDL_BLENDMODE_NONE;
        clear.r = bg.r;
        clear.g = bg.g;
        clear.b = bg.b;
        clear.dst = area;
        Run(clear, &area);
        // Unchanged draws are repeated too, because the clear has just wiped them from the area.
        // Starting from the bare background also lets translucent draws blend just as in a full
        // repaint.
        for (const Draw& d : draws_)
            if (d.bounds.Overlaps(area)) Run(d, &area);
    }
}

// Carries out one draw, limited to `area` when there is one. While frames are kept, the SDL clip
// is set for each draw; otherwise PushClip and PopClip have already set it and the clip worked out
// here is not used.
void SdlRenderer::Run(const Draw& d, const PixelRect* area) {
    PixelRect clip = d.clip;
    if (keeps_) {
        bool clipped = d.clipped;
        if (area) {
            // Both limits apply: a clip of 100x100 at the origin and an area of 50x50 at (80, 80)
            // leave 20x20 at (80, 80).
            clip = clipped ? clip.Intersect(*area) : *area;
            clipped = true;
        }
        if (clipped && clip.Empty()) return; // nothing of it shows
        const SDL_Rect sr{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(renderer_, clipped ? &sr : nullptr);
        // BlendFill needs a real rectangle, so an unclipped draw gets the whole output.
        if (!clipped) clip = OutputRect();
    }
    auto* t = static_cast<SDL_Texture*>(const_cast<void*>(d.texture));
    switch (d.kind) {
    case Draw::Kind::Fill: {
        // Only blended fills use the tables; opaque ones, the clear of an area among them, stay
        // with SDL.
        if (fastFills_ && d.blend == SDL_BLENDMODE_BLEND) return BlendFill(d, clip);
        SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(d.blend));
        SDL_SetRenderDrawColor(renderer_, d.r, d.g, d.b, d.a);
        const SDL_Rect fr{d.dst.x, d.dst.y, d.dst.w, d.dst.h};
        SDL_RenderFillRect(renderer_, &fr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    case Draw::Kind::Copy: {
        SDL_SetTextureColorMod(t, d.r, d.g, d.b);
        SDL_SetTextureAlphaMod(t, d.a);
        const SDL_Rect src{d.src.x, d.src.y, d.src.w, d.src.h}, dst{d.dst.x, d.dst.y, d.dst.w, d.dst.h};
        SDL_RenderCopy(renderer_, t, &src, &dst);
        return;
    }
    case Draw::Kind::Scaled: {
        SDL_SetTextureColorMod(t, d.r, d.g, d.b);
        SDL_SetTextureAlphaMod(t, d.a);
        const SDL_Rect src{d.src.x, d.src.y, d.src.w, d.src.h};
        const SDL_FRect dst{d.fx, d.fy, d.fw, d.fh};
        if (d.flip != 0)
            SDL_RenderCopyExF(renderer_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(d.flip));
        else
            SDL_RenderCopyF(renderer_, t, &src, &dst);
        return;
    }
    }
}

SdlRenderer::FillTable SdlRenderer::MakeFillTable(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                                  std::uint8_t a) const {
    // Every value of every channel, blended by SDL itself on a strip of the picture's format.
    FillTable table{};
    SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, target_->format->format);
    SDL_Renderer* blender = strip ? SDL_CreateSoftwareRenderer(strip) : nullptr;
    if (blender) {
        auto* px = static_cast<std::uint8_t*>(strip->pixels);
        // Pixel i holds the value i in all four bytes. After the fill, byte c of pixel i is what a
        // channel c of value i turns into, so channel[0][200] answers for a first byte of 200.
        // Channels are counted by their place in memory, not by colour name.
        for (int i = 0; i < 256; ++i)
            std::memset(px + 4 * i, i, 4);
        SDL_SetRenderDrawBlendMode(blender, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(blender, r, g, b, a);
        SDL_RenderFillRect(blender, nullptr);
        // The software renderer queues its work; without the flush the bytes read below would be
        // the unblended ones.
        SDL_RenderFlush(blender);
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 4; ++c)
                table.channel[c][static_cast<std::size_t>(i)] = px[4 * i + c];
        SDL_DestroyRenderer(blender);
    }
    if (strip) SDL_FreeSurface(strip);
    return table;
}

bool SdlRenderer::FillTablesMatchSdl() {
    // The tables hold only if each channel's result depends on that channel alone:
    // checked once against SDL on pixels of every kind, else SDL fills them all.
    const SDL_PixelFormat* f = target_->format;
    // BlendFill writes straight into the surface's memory as rows of four-byte pixels, so formats
    // of another size, uneven rows and surfaces that need locking are left to SDL.
    if (f->BytesPerPixel != 4 || target_->pitch % 4 != 0 || SDL_MUSTLOCK(target_)) return false;
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, f->format);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, f->format);
    SDL_Renderer* ra = a ? SDL_CreateSoftwareRenderer(a) : nullptr;
    bool same = ra && b;
    if (same) {
        // A fixed seed fills the square with the same scattered bytes on each run, so the outcome
        // does not vary by chance.
        std::uint32_t seed = 12345;
        auto* pa = static_cast<std::uint8_t*>(a->pixels);
        for (int i = 0; i < 64 * a->pitch; ++i) {
            seed = seed * 1103515245u + 12345u;
            pa[i] = static_cast<std::uint8_t>(seed >> 16);
        }
        std::memcpy(b->pixels, a->pixels, static_cast<std::size_t>(64 * a->pitch));
        // SDL paints one square and the tables the other, each colour over the result of the one
        // before. A nearly opaque mix is not needed: half-clear black, an uneven colour and white
        // at the faintest alpha are compared byte for byte at the end.
        for (const SDL_Color c : {SDL_Color{0, 0, 0, 140}, SDL_Color{23, 201, 77, 97}, SDL_Color{255, 255, 255, 1}}) {
            SDL_SetRenderDrawBlendMode(ra, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(ra, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(ra, nullptr);
            SDL_RenderFlush(ra);
            const FillTable t = MakeFillTable(c.r, c.g, c.b, c.a);
            auto* pb = static_cast<std::uint8_t*>(b->pixels);
            for (int i = 0; i < 64 * b->pitch; ++i)
                pb[i] = t.channel[i % 4][pb[i]];
        }
        same = std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(64 * a->pitch)) == 0;
    }
    if (ra) SDL_DestroyRenderer(ra);
    if (a) SDL_FreeSurface(a);
    if (b) SDL_FreeSurface(b);
    return same;
}

// Blends a fill by looking up each byte of the target in the colour's table. This bypasses SDL's
// own clipping, so the area must be cut to the clip and to the output first, or the writes would
// run outside the surface.
void SdlRenderer::BlendFill(const Draw& d, const PixelRect& clip) {
    const PixelRect area = d.dst.Intersect(clip).Intersect(OutputRect());
    if (area.Empty()) return;
    // Packs the four channels into one number: black at alpha 140 is 0x0000008C. Two fills share a
    // table only when colour and alpha both match.
    const std::uint32_t key = (std::uint32_t{d.r} << 24) | (std::uint32_t{d.g} << 16) | (std::uint32_t{d.b} << 8) | d.a;
    auto it = fillTables_.find(key);
    if (it == fillTables_.end()) {
        // Clearing invalidates `it`, which is why the next line assigns it anew.
        if (fillTables_.size() > 64) fillTables_.clear(); // a few colours, as a rule
        it = fillTables_.emplace(key, MakeFillTable(d.r, d.g, d.b, d.a)).first;
    }
    const FillTable& t = it->second;
    SDL_RenderFlush(renderer_); // what SDL has queued goes first
    for (int y = area.y; y < area.y + area.h; ++y) {
        // Rows are stepped by the pitch, which may be larger than the width times four.
        auto* p = static_cast<std::uint8_t*>(target_->pixels) + static_cast<std::ptrdiff_t>(y) * target_->pitch +
                  static_cast<std::ptrdiff_t>(area.x) * 4;
        for (int x = 0; x < area.w; ++x, p += 4) {
            p[0] = t.channel[0][p[0]];
            p[1] = t.channel[1][p[1]];
            p[2] = t.channel[2][p[2]];
            p[3] = t.channel[3][p[3]];
        }
    }
}

void SdlRenderer::Evict() {
    // Textures unused for a while go, so long sessions do not grow without end.
    if (frame_ % 120 != 0) return;
    constexpr std::uint64_t kUnusedFrames = 600;
    const auto stale = [&](const auto& entry) { return frame_ - entry.used > kUnusedFrames; };
    DestroyTextures(texts_, stale);
    DestroyTextures(panels_, stale);
    DestroyTextures(bitmaps_, stale);
}

namespace {

Bitmap RasterisePanel(int w, int h, float radius, float feather, float inset, Rgba top, Rgba bottom) {
    Bitmap b(w, h);
    // The shape is the rect inset by `inset` on every side; its edge is softened over `feather` pixels.
    const float hw = static_cast<float>(w) / 2 - inset, hh = static_cast<float>(h) / 2 - inset;
    // The radius cannot exceed half the shorter side, so an oversized one gives a pill shape.
    const float r = std::min({radius, hw, hh});
    const float soft = std::max(1.0f, feather);
    for (int y = 0; y < h; ++y) {
        // Runs from 0 in the first row to 1 in the last; a picture one row high takes the top
        // colour and avoids a division by zero.
        const float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0;
        const Rgba c{static_cast<std::uint8_t>(top.r + (bottom.r - top.r) * t + 0.5f),
                     static_cast<std::uint8_t>(top.g + (bottom.g - top.g) * t + 0.5f),
                     static_cast<std::uint8_t>(top.b + (bottom.b - top.b) * t + 0.5f),
                     static_cast<std::uint8_t>(top.a + (bottom.a - top.a) * t + 0.5f)};
        const float py = std::abs(static_cast<float>(y) + 0.5f - static_cast<float>(h) / 2);
        for (int x = 0; x < w; ++x) {
            const float px = std::abs(static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2);
            // Signed distance to the rounded outline, negative inside; px and py fold the four
            // quarters into one. With hw 50, hh 20, r 10 and a point at px 50, py 0: qx is 10, qy
            // is -10, and d is 10 + 0 - 10 = 0, right on the edge.
            const float qx = px - (hw - r), qy = py - (hh - r);
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            // The edge itself is half covered. With soft 4, cover is full from 2 pixels inside and
            // gone 2 pixels outside.
            const float cover = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
            if (cover <= 0) continue;
            Rgba o = c;
            o.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * cover + 0.5f);
            b.At(x, y) = o;
        }
    }
    return b;
}

} // namespace

void SdlRenderer::FillRoundedRect(const RectF& rect, float radius, Color top, Color bottom, float feather) {
    if (!Finite(rect) || rect.Empty() || (top.a <= 0 && bottom.a <= 0)) return;
    // A panel is a picture of its pixel size: one reaching more than a screen past
    // the output is cut there, so a runaway size cannot ask for gigabytes. The cut
    // edges, their corners and feather stay out of sight; the gradient keeps its colours.
    const Vec2 out = OutputSize();
    // How far past the output a panel may extend before it is cut; it also caps radius and
    // feather. A radius or feather that is not finite counts as 0.
    const float reach = std::max(out.x, out.y);
    const float f = std::clamp(std::isfinite(feather) ? feather * scale_ : 0.0f, 0.0f, reach);
    const float r = std::clamp(std::isfinite(radius) ? radius * scale_ : 0.0f, 0.0f, reach);
    // Whole pixels: panels are cached pictures drawn unscaled, which the software renderer blits fast.
    const Vec2 a = ToPixels({rect.x, rect.y}), b = ToPixels({rect.Right(), rect.Bottom()});
    const float grow = f > 1 ? f / 2 : 0; // a wide feather (a shadow) spreads outside the rect
    float top0 = a.y - grow, bottom0 = b.y + grow;
    if (top0 < -reach || bottom0 > out.y + reach) {
        const float cutTop = std::max(top0, -reach), cutBottom = std::min(bottom0, out.y + reach);
        if (cutBottom <= cutTop) return;
        // Works out the gradient's colour at a cut. A panel from -9000 to 11000 on an output 1920
        // high and no wider is cut at -1920 and 3840, so its colours are taken at t 0.354 and
        // 0.642.
        const auto at = [&](float y) {
            const float t = (y - top0) / (bottom0 - top0);
            return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                         top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        };
        // Held aside because `at` reads both `top` and `bottom`: overwriting `top` first would
        // give a wrong colour for the lower cut.
        const Color cutTopColor = at(cutTop);
        bottom = at(cutBottom);
        top = cutTopColor;
        top0 = cutTop;
        bottom0 = cutBottom;
    }
    // The sides can be cut without touching the colours, as the gradient runs vertically. The
    // edges are rounded rather than the width, so two plain panels sharing an edge at 20.6 both
    // meet at pixel 21, without gap or overlap.
    const int x0 = PixelInt(std::round(std::max(a.x - grow, -reach)));
    const int x1 = PixelInt(std::round(std::min(b.x + grow, out.x + reach)));
    const int y0 = PixelInt(std::round(top0)), y1 = PixelInt(std::round(bottom0));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    ++stats_.drawCalls;
    const SDL_Color ct = ToSdl(top), cb = ToSdl(bottom);
    const bool flat = ct.r == cb.r && ct.g == cb.g && ct.b == cb.b && ct.a == cb.a;
    // A flat panel with square, hard edges needs no picture at all. Opaque ones also skip
    // blending.
    if (flat && r < 0.5f && f <= 1) {
        Draw fill;
        fill.kind = Draw::Kind::Fill;
        fill.blend = ct.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        fill.r = ct.r;
        fill.g = ct.g;
        fill.b = ct.b;
        fill.a = ct.a;
        fill.dst = {x0, y0, w, h};
        Submit(fill);
        return;
    }
    // Wide panels are drawn from a narrow picture: the two caps, and its
    // straight middle repeated across (unscaled copies blit fastest), so bars
    // of any width share one picture.
    constexpr int kMiddle = 32;
    // A cap must hold all that varies from left to right: the outer spread, the corner and the
    // inner half of the soft edge, with a pixel to spare. For r 16 and f 24, grow is 12 and cap is
    // 41, so panels wider than 146 are sliced from a picture 114 wide.
    const int cap = static_cast<int>(std::ceil(r + grow + f / 2)) + 1;
    const bool sliced = w > 2 * cap + 2 * kMiddle;
    const int tw = sliced ? 2 * cap + kMiddle : w;
    // Radius and feather are stored doubled and rounded, which makes steps of half a pixel: 7.6 is
    // kept as 15 and drawn as 7.5. Without the rounding, tiny differences in scale would each make
    // a new picture.
    PanelKey key{tw, h, static_cast<int>(std::lround(r * 2)), static_cast<int>(std::lround(f * 2)),
                 {ct.r, ct.g, ct.b, ct.a}, {cb.r, cb.g, cb.b, cb.a}};
    auto it = panels_.find(key);
    if (it == panels_.end()) {
        const Bitmap pic = RasterisePanel(tw, h, static_cast<float>(key.radius2) / 2,
                                          static_cast<float>(key.feather2) / 2, grow, key.top, key.bottom);
        SDL_Texture* t = Upload(renderer_, pic);
        if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        // With no radius and a feather of at most a pixel, even the outermost pixels are fully
        // covered, so opaque colours can be copied without blending.
        const bool opaque = key.top.a == 255 && key.bottom.a == 255 && key.radius2 == 0 && key.feather2 <= 2;
        if (t && opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        ++stats_.bitmapsUploaded;
        it = panels_.emplace(key, BitmapEntry{t, frame_}).first;
    }
    it->second.used = frame_;
    SDL_Texture* t = it->second.texture;
    // The failed upload stays in the cache and the panel is not drawn.
    if (!t) return;
    // Unscaled copies of parts of the picture.
    const auto copy = [&](PixelRect src, PixelRect dst) {
        Draw part;
        part.kind = Draw::Kind::Copy;
        part.texture = t;
        part.src = src;
        part.dst = dst;
        Submit(part);
    };
    if (!sliced) {
        copy({0, 0, w, h}, {x0, y0, w, h});
        return;
    }
    const PixelRect srcL{0, 0, cap, h}, srcR{cap + kMiddle, 0, cap, h};
    const PixelRect dstL{x0, y0, cap, h}, dstR{x1 - cap, y0, cap, h};
    copy(srcL, dstL);
    if (!software_) { // a graphics card stretches for free
        Draw middle;
        middle.kind = Draw::Kind::Scaled;
        middle.texture = t;
        // One column is enough to stretch, since between the caps the columns are alike.
        middle.src = {cap, 0, 1, h};
        middle.fx = static_cast<float>(x0 + cap);
        middle.fy = static_cast<float>(y0);
        middle.fw = static_cast<float>(w - 2 * cap);
        middle.fh = static_cast<float>(h);
        Submit(middle);
        copy(srcR, dstR);
        return;
    }
    // Lays the middle out in unscaled pieces, the last one shortened to stop at the right cap: a
    // width of 200 with caps of 41 leaves 118, three pieces of 32 and one of 22.
    for (int x = x0 + cap; x < x1 - cap; x += kMiddle) {
        const int n = std::min(kMiddle, x1 - cap - x);
        copy({cap, 0, n, h}, {x, y0, n, h});
    }
    copy(srcR, dstR);
}

// Made on first use and shared by the circles from then on. It is white, so the colour of each
// circle comes from the modulation; a failed upload is tried again at the next circle.
SDL_Texture* SdlRenderer::DotTexture() {
    if (dot_) return dot_;
    constexpr int n = kDotSize;
    Bitmap b(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Full alpha up to two thirds of the radius, then a fall to 0 at the rim. Squaring
            // thins the outer part: at d 5/6 the value 0.5 becomes 0.25, a stored alpha of 63.
            const float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f); // solid core, soft rim
            b.At(x, y) = Rgba{255, 255, 255, static_cast<std::uint8_t>(a * a * 255)};
        }
    dot_ = Upload(renderer_, b);
    return dot_;
}

void SdlRenderer::FillCircle(Vec2 centre, float radius, Color color) {
    // Written as a negation so that a NaN radius is refused too. An infinite one is caught by
    // FitCopy.
    if (!(radius > 0) || color.a <= 0) return;
    SDL_Texture* t = DotTexture();
    if (!t) return;
    const Vec2 p = ToPixels(centre);
    const float r = radius * scale_;
    SDL_FRect dst{p.x - r, p.y - r, 2 * r, 2 * r};
    SDL_Rect src;
    if (!FitCopy(OutputSize(), kDotSize, kDotSize, false, false, dst, src)) return;
    ++stats_.drawCalls;
    Submit(Copied(t, src, dst, ToSdl(color), 0));
}

void SdlRenderer::DrawBitmap(const Bitmap& bitmap, const RectF& rect, Color tint, bool flipX, bool flipY) {
    if (bitmap.Empty() || !Finite(rect) || rect.Empty() || tint.a <= 0) return;
    const Vec2 p = ToPixels({rect.x, rect.y});
    const int pw = std::max(1, PixelInt(std::round(rect.w * scale_)));
    const int ph = std::max(1, PixelInt(std::round(rect.h * scale_)));
    // Much larger pictures are averaged down once: cheap to draw and smooth.
    const bool shrink = bitmap.width > pw * 5 / 4 || bitmap.height > ph * 5 / 4;
    // Only ever averaged down: an axis that grows keeps the picture's own size
    // (a tall stretch of a small picture must not make a huge copy of it).
    const int tw = shrink ? std::min(pw, bitmap.width) : bitmap.width;
    const int th = shrink ? std::min(ph, bitmap.height) : bitmap.height;
    // At its own size the picture has one entry for all destinations. Reduced copies get one for
    // each size, so a large picture animated through many small sizes uploads a texture for each
    // of them.
    BitmapKey key{&bitmap, shrink ? tw : 0, shrink ? th : 0};
    auto it = bitmaps_.find(key);
    if (it == bitmaps_.end()) {
        SDL_Texture* t = shrink ? Upload(renderer_, DownscaleBitmap(bitmap, tw, th)) : Upload(renderer_, bitmap);
        ++stats_.bitmapsUploaded;
        it = bitmaps_.emplace(key, BitmapEntry{t, frame_}).first;
    }
    it->second.used = frame_;
    if (!it->second.texture) return;
    // The float position is kept for pictures drawn from their own pixels, so they can move
    // smoothly. A reduced copy is snapped to whole pixels instead, which lets Copied choose the
    // unscaled copy when both sides match the texture.
    SDL_FRect dst{p.x, p.y, rect.w * scale_, rect.h * scale_};
    if (shrink)
        dst = SDL_FRect{std::round(p.x), std::round(p.y), std::max(1.0f, std::round(rect.w * scale_)),
                        std::max(1.0f, std::round(rect.h * scale_))};
    SDL_Rect src;
    if (!FitCopy(OutputSize(), tw, th, flipX, flipY, dst, src)) return;
    ++stats_.drawCalls;
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    Submit(Copied(it->second.texture, src, dst, ToSdl(tint), flip));
}

void SdlRenderer::DrawText(std::string_view utf8, int size, bool bold, Vec2 topLeft, Color color, float stretch) {
    if (utf8.empty() || color.a <= 0 || !(stretch > 0) || !std::isfinite(stretch) || !std::isfinite(topLeft.x) ||
        !std::isfinite(topLeft.y))
        return;
    // The stretch is left out of the glyph size, so a size of 40 at scale 0.5 asks for 20 pixels
    // whatever the animation does.
    const int px = FontLibrary::ClampSize(static_cast<int>(std::lround(static_cast<float>(size) * scale_)));
    const SDL_Color c = ToSdl(color);
    // The key holds the colour, as it is baked into the picture, but not the alpha, so fading
    // words reuse one texture. Orange 255, 128, 0 is stored as 0xFF8000.
    TextKey key{std::string(utf8), px, bold,
                (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextEntry entry;
        // Without a font, or when rendering fails, the entry keeps no texture and is cached like
        // that, so the attempt is not repeated each frame.
        if (TTF_Font* font = fonts_.Handle(px, bold)) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
            if (s) {
                entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
                entry.w = s->w;
                entry.h = s->h;
                SDL_FreeSurface(s);
                if (entry.texture) {
                    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
                }
            }
        }
        ++stats_.textRasterised;
        it = texts_.emplace(std::move(key), entry).first;
    }
    it->second.used = frame_;
    if (!it->second.texture) return;
    const Vec2 p = ToPixels(topLeft);
    // The colour is in the picture: only its alpha modulates.
    const SDL_Color alpha{255, 255, 255, c.a};
    // Unstretched words are placed on whole pixels and copied one to one, which keeps the glyphs
    // sharp. Stretched ones keep their fractional position and go through scaling.
    if (std::abs(stretch - 1) < 1e-3f) {
        ++stats_.drawCalls;
        Draw words;
        words.kind = Draw::Kind::Copy;
        words.texture = it->second.texture;
        words.a = c.a;
        words.src = {0, 0, it->second.w, it->second.h};
        words.dst = {PixelInt(std::round(p.x)), PixelInt(std::round(p.y)), it->second.w, it->second.h};
        Submit(words);
    } else {
        SDL_FRect dst{p.x, p.y, static_cast<float>(it->second.w) * stretch, static_cast<float>(it->second.h) * stretch};
        SDL_Rect src;
        if (!FitCopy(OutputSize(), it->second.w, it->second.h, false, false, dst, src)) return;
        ++stats_.drawCalls;
        Submit(Copied(it->second.texture, src, dst, alpha, 0));
    }
}

// Rounds outwards so pixels partly inside the rectangle still show: 10.3 to 20.2 becomes 10 to 21.
// The top of the stack already contains the clips below it, so intersecting with that one is
// enough.
void SdlRenderer::PushClip(const RectF& rect) {
    const Vec2 a = ToPixels({rect.x, rect.y});
    const Vec2 b = ToPixels({rect.Right(), rect.Bottom()});
    PixelRect c{PixelInt(std::floor(a.x)), PixelInt(std::floor(a.y)), 0, 0};
    c.w = std::max(0, PixelInt(std::ceil(b.x)) - c.x);
    c.h = std::max(0, PixelInt(std::ceil(b.y)) - c.y);
    if (!clips_.empty()) {
        const PixelRect& o = clips_.back();
        const int l = std::max(c.x, o.x), t = std::max(c.y, o.y);
        const int r = std::min(c.x + c.w, o.x + o.w), btm = std::min(c.y + c.h, o.y + o.h);
        c = PixelRect{l, t, std::max(0, r - l), std::max(0, btm - t)};
    }
    // A clip with nothing left is pushed as well, so pushes and pops stay in step.
    clips_.push_back(c);
    if (keeps_) return; // each draw carries its clip
    SDL_Rect sr{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &sr);
}

void SdlRenderer::PopClip() {
    // A pop without a push is ignored. When draws run at once, SDL is then given the clip now on
    // top, or none.
    if (!clips_.empty()) clips_.pop_back();
    if (keeps_) return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        const PixelRect& c = clips_.back();
        SDL_Rect sr{c.x, c.y, c.w, c.h};
        SDL_RenderSetClipRect(renderer_, &sr);
    }
}

Bitmap SdlRenderer::Screenshot() {
    // The frame may still be nothing but a recorded list; it is painted here so that the pixels
    // exist to be read. Draws that follow in the same frame go on top at once.
    PaintIfKept();
    const Vec2 size = OutputSize();
    Bitmap out(static_cast<int>(size.x), static_cast<int>(size.y));
    if (out.Empty()) return out;
    SDL_RenderFlush(renderer_);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), out.width * 4) != 0) {
        Log::Error(std::string("Cannot read the frame: ") + SDL_GetError());
        return Bitmap{};
    }
    // The picture shows the finished frame, so whatever alpha blending left in the target is
    // replaced by full opacity.
    for (Rgba& p : out.pixels) p.a = 255;
    return out;
}

// Kept draws name textures: they are painted before any goes, and the next
// frame paints everything (a new texture may take the address of one gone).
void SdlRenderer::ForgetBitmaps() {
    PaintIfKept();
    repaintAll_ = true;
    lastValid_ = false;
    // Panel pictures and the dot stay, because they are made here from sizes and colours and not
    // from a caller's Bitmap.
    DestroyTextures(bitmaps_, [](const auto&) { return true; });
}

void SdlRenderer::ForgetTexts() {
    // The same order as in ForgetBitmaps, for the same reason: recorded draws may still name these
    // textures. Words that failed to render are dropped too and get another try.
    PaintIfKept();
    repaintAll_ = true;
    lastValid_ = false;
    DestroyTextures(texts_, [](const auto&) { return true; });
}

} // namespace Verdalune::Engine
