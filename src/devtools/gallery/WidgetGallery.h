#pragma once
// One screen that shows every widget in its states: buttons enabled, disabled
// and held down, toggles, bars, a scrolled and clipped list, rich text with
// every tag and inline icons, particles mid-burst and a faded canvas group.
// It is the visual check of the toolkit and the frame the render benchmark
// draws, in the forest's palette with a few resource icons of its own.

#include "engine/assets/Bitmap.h"

#include <string>

namespace Verdalune::Engine {
class AssetStore;
class FontLibrary;
class Scene;
class Text;
class Slider;
} // namespace Verdalune::DevTools

namespace Verdalune::DevTools {

using Engine::AssetStore;
using Engine::Bitmap;
using Engine::FontLibrary;
using Engine::Scene;

struct GalleryHandles {
    Engine::Text* timer = nullptr; // a label that changes every frame in the benchmark
    Engine::Slider* bar = nullptr; // a bar that moves every frame in the benchmark
    Engine::Text* richText = nullptr;
};

class WidgetGallery {
public:
    // Registers the gallery's own little icons (atlas "resources_icons").
    static void RegisterIcons(AssetStore& assets);
    // Builds the screen under a new canvas; `rows` list rows in the scroll view.
    // The icons go into the scene's asset store.
    static GalleryHandles Build(Scene& scene, int rows = 20);
    // Runs the frames that put the screen in the state it is shown in: a button
    // held down, the list scrolled, the particles a quarter second into a burst.
    static void Settle(Scene& scene);
    // Builds, settles and draws the gallery headless; an empty picture on failure.
    static Bitmap Render(FontLibrary& fonts, int width, int height);
};

} // namespace Verdalune::DevTools
