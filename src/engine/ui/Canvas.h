#pragma once
// The root of an interface tree: it lays out, draws and hit-tests everything
// under its object, children over parents, later siblings over earlier ones.
// Canvases with a higher sorting order are drawn above and hit first.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"

#include <optional>
#include <vector>

namespace Verdalune::Engine {

class GameObject;
class Renderer;
class Graphic;
class RectTransform;

class Canvas : public Component {
public:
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

    // Every enabled canvas, lowest sorting order first.
    static std::vector<Canvas*> All();
    // Delivers this frame's pointer events to the widgets of every canvas.
    static void DispatchPointer();
    static void DrawAll(Renderer& renderer);
    static GameObject* RaycastAll(Vector2 world);
    // A point where a tap would reach `target` (or something inside it): on
    // screen, not clipped away, not covered. Nothing when it cannot be tapped.
    static std::optional<Vector2> FindTapPoint(GameObject& target);

    // Forgets a press in progress (a scene being torn down).
    static void ResetPointerState();

    // Drag distance, in canvas units, before a press becomes a scroll.
    static constexpr float DragThreshold = 18;

private:
    static inline std::vector<Canvas*> canvases_;
    static inline unsigned long long order_ = 0;
    unsigned long long registered_ = 0;
};

} // namespace Verdalune::Engine
