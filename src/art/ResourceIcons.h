#pragma once
// Resource pictures: a colour emoji where one fits, composed with a second
// glyph, a badge or a drawn shape where none does. Big pictures sit on a tinted
// tile; inline icons are the subject alone on transparency.

#include "art/ArtKit.h"

#include <string_view>
#include <vector>

namespace Verdalune::Art {

// Every emoji the icons are built from (for checking the font holds them).
std::vector<std::string_view> IconEmoji();

Bitmap MakeResourceIcon(ArtKit& kit, std::string_view name, int size, bool big);

// Pieces the other pictures reuse.
// The resource's picture without its tile, inside the square (x, y, s).
void PaintResourceSubject(PaintSurface& c, ArtKit& kit, std::string_view name, float x, float y, float s);
void PaintWisp(PaintSurface& c, float cx, float cy, float s, Color body);
void PaintIconTile(PaintSurface& c, float x, float y, float s, Color tint);
void PaintBadge(PaintSurface& c, ArtKit& kit, std::string_view emoji, float cx, float cy, float r,
                Color ring);

} // namespace Verdalune::Art
