#include "Gallery.h"

#include "ExitCodes.h"
#include "engine/core/GameObject.h"

#include "app/Application.h"
#include "app/OwnFiles.h"
#include "devtools/gallery/WidgetGallery.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/io/DataDirectory.h"
#include "engine/render/Font.h"
#include "engine/render/Png.h"
#include "engine/render/Window.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/WindowLoop.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace Verdalune {

namespace {

using namespace Engine;
using DevTools::GalleryHandles;
using DevTools::WidgetGallery;

// The gallery as the first scene of an application with a window.
int RunWindow(const std::string& path, int width, int height, int frames) {
    // Ended by the system, the window closes as when the player closes it (the picture is kept).
    QuitSignal::Install();
    App::ApplicationOptions options;
    options.renderer = App::RendererKind::Window;
    options.width = width;
    options.height = height;
    options.windowTitle = "Verdalune widgets";
    App::Application app(std::move(options));
    if (auto error = app.Start()) {
        std::fprintf(stderr, "verdalune: %s\n", error->c_str());
        if (app.NoDisplay())
            std::fprintf(stderr, "Without a display, draw the gallery into a picture: verdalune --gallery %s\n",
                         path.empty() ? "FILE.png" : path.c_str());
        return app.NoDisplay() ? ExitCode::Usage : ExitCode::CannotStart;
    }
    // Both lambdas below share this by reference: the scene builder fills it, and the frame
    // callback reads it. It has to live until the window loop has ended.
    GalleryHandles h;
    app.Scenes().Register("Gallery", [&](Scene& scene) -> std::shared_ptr<void> {
        AttachUi(scene, nullptr);
        h = WidgetGallery::Build(scene);
        AttachUi(scene, app.Renderer());
        // Gentle motion, to see tweens drawn: the first button breathes.
        if (GameObject* grow = scene.Find("Gallery/Controls/Grow"))
            Tweens::Scale(grow->transform(), 1.06f, 0.9f)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
        return nullptr;
    });
    app.Scenes().LoadScene("Gallery");
    float t = 0;
    WindowLoopOptions loop;
    loop.maxFrames = frames;
    loop.beforeFrame = [&](float dt) {
        t += dt;
        // The remainder makes the bar start over each time t grows by 5. At t = 7, 7 * 0.2 = 1.4
        // leaves 0.4.
        if (h.bar) h.bar->SetValue(std::fmod(t * 0.2f, 1.0f));
    };
    app.RunWindow(loop);
    // The picture is taken once, at the end: reading a frame back from the
    // graphics driver every frame stalls it (several milliseconds a frame on a
    // virtual display).
    const Bitmap last = path.empty() ? Bitmap{} : app.Screenshot();
    // The screenshot comes from the application, so it is taken before Quit shuts that down; the
    // file is written afterwards from the copy in last.
    app.Quit();
    if (!path.empty() && !last.Empty() && !SavePng(last, path)) return 1;
    return 0;
}

} // namespace

int RunGallery(const CommandLine& line) {
    const std::string& path = line.galleryFile;
    const int width = line.width, height = line.height;
    if (auto own = App::RefuseOwnFile(DataDirectory::Resolve(std::nullopt), path); own && !path.empty()) {
        std::fprintf(stderr, "verdalune: %s\n", own->c_str());
        return 1;
    }
    if (line.window) return RunWindow(path, width, height, line.frames);
    FontLibrary fonts;
    if (auto error = fonts.Init(FontConfig::Default())) {
        std::fprintf(stderr, "verdalune: %s\n", error->c_str());
        return 1;
    }
    Bitmap shot = WidgetGallery::Render(fonts, width, height);
    if (shot.Empty()) {
        std::fprintf(stderr, "verdalune: the gallery could not be drawn\n");
        return 1;
    }
    return SavePng(shot, path) ? 0 : 1;
}

} // namespace Verdalune
