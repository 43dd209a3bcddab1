#include "ui/Hint/HintPopUp.h"

#include "ui/Hint/HintLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Verdalune::UI::Hint {

namespace {

Engine::Vector2 Offset(HintDirection direction) {
    switch (direction) {
    case HintDirection::Up:
        return {0, -HintPopUp::UpDistance};
    case HintDirection::Left:
        return {HintPopUp::SideDistance, 0};
    case HintDirection::Right:
        return {-HintPopUp::SideDistance, 0};
    }
    return {};
}

// How far to move [low, high] so that it lies inside [min, max] (centred when it cannot).
float Nudge(float low, float high, float min, float max) {
    if (high - low > max - min) return (min + max) / 2 - (low + high) / 2;
    if (low < min) return min - low;
    if (high > max) return max - high;
    return 0;
}

} // namespace

bool HintPopUp::IsDirection(Direction direction) {
    const auto index = static_cast<int>(direction);
    return index >= 0 && index < Utils::EnumInfo<Direction>::Count;
}

void HintPopUp::WhenInjected(Engine::Transform* parent, Direction direction, std::string desc) {
    directionArrows[Direction::Left] = leftArrow;
    directionArrows[Direction::Right] = rightArrow;
    directionArrows[Direction::Up] = upArrow;
    if (!parent) {
        Engine::Log::Warning("A hint was asked for without a target; it is not shown");
        Destroy(gameObject());
        return;
    }
    gameObject().SetParent(&parent->gameObject(), true);
    transform().SetPosition(parent->Position() + Offset(direction));
    direction_ = direction;
    DisplayHint(direction, desc);
    KeepOnScreen(direction, parent->Position());
    target_ = &parent->gameObject();
    MoveBubbleToItsLayer();
}

void HintPopUp::AimAt(const Engine::RectTransform& part) {
    Engine::Image* arrow = IsDirection(direction_) ? directionArrows[direction_] : nullptr;
    if (!bubble || !arrow || direction_ != Direction::Up) return;
    constexpr float Gap = 8;
    const Engine::Rect aim = part.WorldRect();
    const Engine::Vector2 tip{aim.x + aim.width / 2, aim.y};
    auto& pointer = arrow->rectTransform();
    pointer.SetAnchoredPosition({0, pointer.anchoredPosition().y});
    // In the bubble's own units: it may still be growing in.
    const float tipAbove = pointer.LocalPosition().y + pointer.Size().y / 2;
    bubble->SetPosition({tip.x, tip.y - Gap - tipAbove});
    KeepOnScreen(direction_, tip);
    if (layered_) bubbleOffset_ = bubble->Position() - transform().Position();
}

void HintPopUp::MoveBubbleToItsLayer() {
    HintLayer* layer = target_ ? target_->GetComponentInParent<HintLayer>() : nullptr;
    if (!bubble || !layer) return;
    bubbleOffset_ = bubble->Position() - transform().Position();
    // Its own size from now on, not its parent's.
    const Engine::Vector2 size = bubble->Size();
    bubble->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    bubble->SetSizeDelta(size);
    Engine::GameObject& moved = bubble->gameObject();
    moved.SetParent(&layer->gameObject(), true);
    layerFade_ = &moved.AddComponent<Engine::CanvasGroup>();
    layerFade_->SetBlocksRaycasts(false);
    layered_ = &moved;
    moved.SetActive(gameObject().activeInHierarchy());
    FollowWithTheBubble();
}

void HintPopUp::FollowWithTheBubble() {
    Engine::GameObject* moved = layered_.get();
    if (!moved) return;
    bubble->SetPosition(transform().Position() + bubbleOffset_);
    // The fades between the pop-up and the layer, which the bubble no longer sits under.
    float alpha = 1;
    const Engine::GameObject* layer = moved->parent();
    for (const Engine::GameObject* o = &gameObject(); o && o != layer; o = o->parent())
        for (const Engine::CanvasGroup* g : o->GetComponents<Engine::CanvasGroup>())
            if (g->enabled()) alpha *= g->alpha();
    Engine::GameObject* target = target_.get();
    if (!target || !Engine::Canvas::VisibleArea(*target)) alpha = 0;
    layerFade_->SetAlpha(alpha);
}

void HintPopUp::LateUpdate() { FollowWithTheBubble(); }

void HintPopUp::OnDisable() {
    if (Engine::GameObject* moved = layered_.get()) moved->SetActive(false);
}

void HintPopUp::OnDestroy() {
    if (Engine::GameObject* moved = layered_.get()) Destroy(*moved);
}

void HintPopUp::DisplayHint(Direction direction, const std::string& desc) {
    if (description) description->SetText(desc);
    for (Engine::Image* arrow : directionArrows)
        if (arrow) arrow->gameObject().SetActive(false);
    if (!IsDirection(direction)) return;
    if (Engine::Image* arrow = directionArrows[direction]) arrow->gameObject().SetActive(true);
}

void HintPopUp::Start() {
    StartRoutine(DelayedDissapear());
}

void HintPopUp::OnEnable() {
    if (Engine::GameObject* moved = layered_.get()) {
        moved->SetActive(true);
        FollowWithTheBubble();
    }
    // Hidden with its target (a filtered row), the countdown stopped: it starts again when shown.
    if (HasStarted()) StartRoutine(DelayedDissapear());
}

Engine::Routine HintPopUp::DelayedDissapear() {
    co_await Engine::WaitSeconds{LifeSeconds};
    Destroy(gameObject());
}

void HintPopUp::KeepOnScreen(Direction direction, Engine::Vector2 target) {
    Engine::Canvas* canvas = gameObject().GetComponentInParent<Engine::Canvas>();
    auto* screen = canvas ? dynamic_cast<Engine::RectTransform*>(&canvas->transform()) : nullptr;
    if (!bubble || !screen || !IsDirection(direction)) return;
    const Engine::Rect area = screen->WorldRect();
    const float left = area.x + screenMargin, right = area.x + area.width - screenMargin;
    const float bottom = area.y + screenMargin, top = area.y + area.height - screenMargin;
    // At its full size: it may still be growing in.
    const Engine::Vector2 centre = bubble->Position();
    const Engine::Rect local = bubble->rect();
    const float halfWidth = local.width / 2, halfHeight = local.height / 2;

    Engine::Vector2 moved = centre;
    moved.x += Nudge(moved.x - halfWidth, moved.x + halfWidth, left, right);
    moved.y += Nudge(moved.y - halfHeight, moved.y + halfHeight, bottom, top);
    bubble->SetPosition(moved);

    // The pointer slides along its edge towards the target, as far as the straight part of the edge goes.
    Engine::Image* arrow = directionArrows[direction];
    if (!arrow) return;
    auto& tip = arrow->rectTransform();
    const Engine::Vector2 size = tip.Size();
    Engine::Vector2 at = tip.anchoredPosition();
    if (direction == Direction::Up) {
        const float room = std::max(0.0f, halfWidth - size.x);
        at.x = std::clamp(target.x - moved.x, -room, room);
    } else {
        const float room = std::max(0.0f, halfHeight - size.y);
        at.y = std::clamp(target.y - moved.y, -room, room);
    }
    tip.SetAnchoredPosition(at);
}

} // namespace Verdalune::UI::Hint
