#include "ui/NameTip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Verdalune::UI {

void NameTipLayer::Show(NameTip& tip, const std::string& name, const Engine::Rect& over) {
    if (!bubble || !label) return;
    owner_ = Engine::ObjectRef<NameTip>(&tip);
    label->SetText(name);
    const float width = label->PreferredWidth() + 2 * padding;
    const float height = bubble->rect().height;
    bubble->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, width);
    auto* screen = dynamic_cast<Engine::RectTransform*>(&transform());
    const Engine::Rect area = screen ? screen->WorldRect() : Engine::Rect{0, 0, 1080, 1920};
    // Above what it names, else below it; inside the screen.
    Engine::Vector2 centre{over.x + over.width / 2, over.y + over.height + gap + height / 2};
    if (centre.y + height / 2 > area.y + area.height - screenMargin) centre.y = over.y - gap - height / 2;
    centre.x = std::clamp(centre.x, area.x + screenMargin + width / 2, area.x + area.width - screenMargin - width / 2);
    bubble->gameObject().SetActive(true);
    bubble->SetPosition(centre);
}

void NameTipLayer::Hide(NameTip& tip) {
    if (!Showing(tip)) return;
    owner_ = {};
    if (bubble) bubble->gameObject().SetActive(false);
}

namespace {
// The part of the screen an object belongs to: its ancestor two below the top (Canvas/Root/Part).
const Engine::GameObject* PartOf(const Engine::GameObject& o) {
    const Engine::GameObject* at = &o;
    while (at->parent() && at->parent()->parent() && at->parent()->parent()->parent()) at = at->parent();
    return at;
}
} // namespace

bool NameTip::UnderPointer(Engine::Vector2 at) const {
    const std::optional<Engine::Rect> area = Engine::Canvas::VisibleArea(gameObject());
    if (!area || !area->Contains(at)) return false;
    for (const Engine::GameObject* o = &gameObject(); o; o = o->parent())
        for (const Engine::CanvasGroup* g : o->GetComponents<Engine::CanvasGroup>())
            if (g->enabled() && (g->alpha() <= 0.02f || !g->blocksRaycasts())) return false;
    // Nothing of another part of the screen drawn over it takes the pointer there (a window).
    const Engine::GameObject* hit = Engine::Canvas::RaycastAll(scene(), at);
    return !hit || PartOf(*hit) == PartOf(gameObject());
}

void NameTip::Update(float dt) {
    if (name_.empty()) return;
    Engine::Pointer& pointer = Engine::Pointer::Of(scene());
    const Engine::Vector2 at = pointer.Position();
    const bool holding = pointer.IsDown() && (at - pointer.PressPosition()).Magnitude() <= Engine::Canvas::DragThreshold;
    const bool resting = pointer.Hovering();
    if ((holding || resting) && UnderPointer(at) && (!holding || UnderPointer(pointer.PressPosition()))) {
        over_ += dt;
        if (over_ >= (holding ? HoldSeconds : HoverSeconds)) {
            if (holding && !held_) {
                held_ = true;
                // The finger asked for the name, not for what lies under it.
                Engine::Canvas::CancelPress(scene());
            }
            linger_ = 0;
            Show();
        }
        return;
    }
    over_ = 0;
    if (held_) {
        // Lifted after a long press: the name stays a moment.
        linger_ += dt;
        if (pointer.IsDown() || linger_ >= LingerSeconds) {
            held_ = false;
            Hide();
        }
        return;
    }
    Hide();
}

void NameTip::OnDisable() {
    over_ = 0;
    held_ = false;
    Hide();
}

void NameTip::Show() {
    auto* layer = gameObject().GetComponentInParent<NameTipLayer>();
    auto* rt = dynamic_cast<Engine::RectTransform*>(&transform());
    if (layer && rt) {
        layer->Show(*this, name_, rt->WorldRect());
        shown_ = true;
    }
}

void NameTip::Hide() {
    // Every tip not under the pointer hides each frame: only one that showed looks for its layer.
    if (!shown_) return;
    shown_ = false;
    if (auto* layer = gameObject().GetComponentInParent<NameTipLayer>()) layer->Hide(*this);
}

} // namespace Verdalune::UI
