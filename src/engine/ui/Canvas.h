#pragma once
// The root of an interface tree: it lays out, draws and hit-tests everything
// under its object, children over parents, later siblings over earlier ones.
// Canvases with a higher sorting order are drawn above and hit first.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Kinds.h"

#include <optional>
#include <vector>

namespace Verdalune::Engine {

class GameObject;
class Renderer;
class Graphic;
class RectTransform;
class Scene;
struct Rect;

class Canvas : public Component {
public:
    static constexpr std::uint32_t Kind = UiKind::Canvas;
    using KindOf = Canvas;
    Canvas() { AddKind(Kind); }

    int sortingOrder = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Layout groups and fitters, and the widgets' state looks.
    void UpdateLayout();
    void Draw(Renderer& renderer);
    // The object of the top-most graphic under a world point that takes taps
    // (clipping and canvas groups considered), or null.
    GameObject* Raycast(Vector2 world) const;

    // The scene's interface, all canvases together (each scene has its own).
    // Every enabled canvas, lowest sorting order first.
    static std::vector<Canvas*> All(Scene& scene);
    // Delivers this frame's events of the scene's pointer to the widgets.
    static void DispatchPointer(Scene& scene);
    static void DrawAll(Scene& scene, Renderer& renderer);
    // What drawing does besides drawing: layout and the widgets' state looks.
    static void LayoutAll(Scene& scene);
    static GameObject* RaycastAll(Scene& scene, Vector2 world);
    // The part of the object's rect inside the canvas and not clipped away by
    // the masks above it (world units), or nothing when none of it is left.
    static std::optional<Rect> VisibleArea(const GameObject& target);
    // A point where a tap would reach `target` (or something inside it): on
    // screen, not clipped away, not covered. Nothing when it cannot be tapped.
    static std::optional<Vector2> FindTapPoint(GameObject& target);
    // The object that took the last press: the widget that received it, else
    // the graphic it hit; null when it hit nothing or that object is gone.
    static GameObject* LastPressed(Scene& scene);

    // The press in progress takes no click when it is released (a long press that
    // showed something else); a drag it turns into still scrolls.
    static void CancelPress(Scene& scene);
    // Forgets a press in progress (a scene being torn down).
    static void ResetPointerState(Scene& scene);

    // Drag distance, in canvas units, before a press becomes a scroll.
    static constexpr float DragThreshold = 18;

private:
    unsigned long long registered_ = 0;
};

} // namespace Verdalune::Engine
