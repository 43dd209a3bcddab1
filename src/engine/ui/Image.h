#pragma once
// A picture or a plain panel. Without a sprite it draws a rectangle in its
// colour: rounded corners with soft edges, an optional vertical gradient, a
// soft drop shadow and an outline make the panels of the interface.

#include "engine/assets/Bitmap.h"
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>

namespace Verdalune::Engine {

class Image : public Graphic {
public:
    const Bitmap* sprite() const { return sprite_; }
    // A picture of no known name (made on the spot).
    void SetSprite(const Bitmap* sprite) { SetSprite(sprite, {}, {}); }
    // A picture of the asset store, with the atlas and sprite name it is known by
    // there (tools and tests read which picture an image shows by them).
    void SetSprite(const Bitmap* sprite, std::string atlas, std::string name) {
        sprite_ = sprite;
        spriteAtlas_ = sprite ? std::move(atlas) : std::string();
        spriteName_ = sprite ? std::move(name) : std::string();
    }
    // Empty for no picture or one of no known name.
    const std::string& spriteAtlas() const { return spriteAtlas_; }
    const std::string& spriteName() const { return spriteName_; }

    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();

    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // Panel look (plain colour only).
    float cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) { cornerRadius_ = r; }
    // The colour at the bottom edge; the top edge has color().
    void SetGradient(std::optional<Color> bottom) { gradientBottom_ = bottom; }
    void SetShadow(Color color, float blur, Vector2 offset) { shadow_ = Shadow{color, blur, offset}; }
    void ClearShadow() { shadow_.reset(); }
    void SetOutline(Color color, float width) { outline_ = Outline{color, width}; }
    void ClearOutline() { outline_.reset(); }

    // Horizontal fill from the left, 0..1 (bars).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

    void Draw(const DrawContext& context) override;

private:
    struct Shadow {
        Color color;
        float blur;
        Vector2 offset;
    };
    struct Outline {
        Color color;
        float width;
    };
    const Bitmap* sprite_ = nullptr;
    std::string spriteAtlas_, spriteName_;
    bool preserveAspect_ = false;
    float cornerRadius_ = 0;
    float fillAmount_ = 1;
    std::optional<Color> gradientBottom_;
    std::optional<Shadow> shadow_;
    std::optional<Outline> outline_;
};

} // namespace Verdalune::Engine
