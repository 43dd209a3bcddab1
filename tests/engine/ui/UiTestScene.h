#pragma once
// A scene with one canvas and helpers to build widgets and tap them.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFrame.h"

#include <functional>
#include <string>
#include <vector>

namespace Verdalune::Engine::Testing {

struct UiTestScene {
    FontLibrary fonts; // the default fonts, opened when a label first needs them
    Scene scene{"UiTest", SceneServices{&fonts, nullptr, nullptr, {}}};
    GameObject& canvasObject;
    Canvas& canvas;
    Pointer& pointer; // the scene's own
    std::vector<Subscription> clickCounters;

    UiTestScene()
        : canvasObject(scene.CreateObject<RectTransform>("Canvas")), canvas(canvasObject.AddComponent<Canvas>()),
          pointer(Pointer::Of(scene)) {
        AttachUi(scene, nullptr);
    }

    // An object placed by its centre (world units) and size, anchored at the parent's centre.
    GameObject& Box(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size) {
        GameObject& o = scene.CreateObject<RectTransform>(name, &parent);
        auto& rt = static_cast<RectTransform&>(o.transform());
        rt.SetSizeDelta(size);
        rt.SetPosition(centre);
        return o;
    }
    GameObject& Panel(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size) {
        GameObject& o = Box(name, parent, centre, size);
        o.AddComponent<Image>();
        return o;
    }
    Button& MakeButton(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size, int& clicks) {
        GameObject& o = Panel(name, parent, centre, size);
        Button& b = o.AddComponent<Button>();
        b.SetTargetGraphic(o.GetComponent<Image>());
        clickCounters.push_back(b.onClick.Subscribe([&clicks] { ++clicks; }));
        return b;
    }

    void Frame(const std::function<void()>& feed = {}) {
        pointer.BeginFrame();
        if (feed) feed();
        scene.RunFrame(1.0f / 60);
    }
    void Tap(Vector2 p) {
        Frame([&] { pointer.Press(p); });
        Frame([&] { pointer.Release(p); });
    }
    // A press, a drag in steps, a release.
    void Drag(Vector2 from, Vector2 to, int steps = 6) {
        Frame([&] { pointer.Press(from); });
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Frame([&] { pointer.Move(Vector2::Lerp(from, to, t)); });
        }
        Frame([&] { pointer.Release(to); });
    }
};

} // namespace Verdalune::Engine::Testing
