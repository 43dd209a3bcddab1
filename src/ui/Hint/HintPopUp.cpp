/*
 * Places a hint bubble beside its target, shows the matching pointer, pulls the card back inside
 * the canvas and destroys the object when its time is up. WhenInjected does the placing in a fixed
 * order: arrow table, parent, position, text and pointer, then the screen correction, which reads
 * the position just set. The countdown runs as a routine, launched by Start and again by later
 * enables.
 */
#include "ui/Hint/HintPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Verdalune::UI::Hint {

namespace {

// The bubble moves opposite to where its pointer points: for Up, a target at (400, 600) puts it at
// (400, 450).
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
    // A span of 0 to 100 can't fit in 20 to 60, so its middle moves from 50 to 40, a shift of -10.
    // One that fits moves just enough: -20 to 80 inside 10 to 500 shifts by 30.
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
    // Filled first, since DisplayHint and KeepOnScreen both look pointers up here.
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
    DisplayHint(direction, desc);
    KeepOnScreen(direction, parent->Position());
}

void HintPopUp::DisplayHint(Direction direction, const std::string& desc) {
    if (description) description->SetText(desc);
    for (Engine::Image* arrow : directionArrows)
        if (arrow) arrow->gameObject().SetActive(false);
    // A value outside the enum must not index the table; the text then shows with no pointer.
    if (!IsDirection(direction)) return;
    if (Engine::Image* arrow = directionArrows[direction]) arrow->gameObject().SetActive(true);
}

void HintPopUp::Start() {
    StartRoutine(DelayedDissapear());
}

// The HasStarted test keeps the first enable from adding a second countdown to the one Start
// launches.
void HintPopUp::OnEnable() {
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
    // A card already inside keeps its pointer where the template put it.
    if (moved == centre) return;
    bubble->SetPosition(moved);

    // The pointer slides along its edge towards the target, as far as the straight part of the edge goes.
    Engine::Image* arrow = directionArrows[direction];
    if (!arrow) return;
    auto& tip = arrow->rectTransform();
    const Engine::Vector2 size = tip.Size();
    Engine::Vector2 at = tip.anchoredPosition();
    if (direction == Direction::Up) {
        const float room = std::max(0.0f, halfWidth - size.x);
        // Say the card is 400 wide, its pointer 40, and it moved from x 100 to 220 with the target
        // at 100. The pointer wants -120, within the room of 200 - 40 = 160 either way, so it
        // still aims at the target. A target further off leaves it at -160.
        at.x = std::clamp(target.x - moved.x, -room, room);
    } else {
        const float room = std::max(0.0f, halfHeight - size.y);
        at.y = std::clamp(target.y - moved.y, -room, room);
    }
    tip.SetAnchoredPosition(at);
}

} // namespace Verdalune::UI::Hint
