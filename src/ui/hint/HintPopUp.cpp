/*
 * Attaches a hint to its target, finds the bubble a place and keeps that place up to date.
 * WhenInjected sets the text, moves the bubble into a surrounding HintLayer if there is one, and
 * calls Place, which scores a few positions and takes the cheapest. After that, LateUpdate lets
 * Follow decide when Place must run again. A bubble moved to a layer is no longer a child of the
 * pop-up, so showing, hiding, fading and destroying are passed on to it through layered_.
 */
#include "ui/hint/HintPopUp.h"

#include "ui/hint/HintKeepOut.h"
#include "ui/hint/HintLayer.h"
#include "ui/TextInk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Verdalune::UI::Hint {

namespace {

using Engine::Rect;
using Engine::Vector2;
using Side = HintPopUp::Side;

// The direction is where the pointer points, so the pop-up is moved the opposite way: Up gives y
// -150, Left gives x +300.
Vector2 Offset(HintDirection direction) {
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

Side SideOf(HintDirection direction) {
    switch (direction) {
    case HintDirection::Left:
        return Side::Right;
    case HintDirection::Right:
        return Side::Left;
    default:
        return Side::Below;
    }
}

// Rects that do not meet give a size of 0, not a negative one. Two negative sizes would multiply
// to a positive area in Overlap.
Rect Cross(const Rect& a, const Rect& b) {
    const float l = std::max(a.x, b.x), bt = std::max(a.y, b.y);
    const float r = std::min(a.x + a.width, b.x + b.width), t = std::min(a.y + a.height, b.y + b.height);
    return {l, bt, std::max(0.0f, r - l), std::max(0.0f, t - bt)};
}
float Overlap(const Rect& a, const Rect& b) {
    const Rect c = Cross(a, b);
    return c.width * c.height;
}
// A negative amount grows the rect: -2 adds 2 on every side. A rect too small to shrink ends as a
// point at its own middle, so 40 wide shrunk by 24 has width 0 and costs nothing to cover.
Rect Shrunk(const Rect& r, float by) {
    const float w = std::max(0.0f, r.width - 2 * by), h = std::max(0.0f, r.height - 2 * by);
    return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}
Rect Around(Vector2 centre, Vector2 size) { return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}; }

// How far to move [low, high] so that it lies inside [min, max] (centred when it cannot).
float Nudge(float low, float high, float min, float max) {
    // For example, [90, 130] in [0, 100] moves by -30.
    if (high - low > max - min) return (min + max) / 2 - (low + high) / 2;
    if (low < min) return min - low;
    if (high > max) return max - high;
    return 0;
}

// What a bubble has to keep clear of, and what it would rather not cover.
struct Surroundings {
    Rect screen;
    std::vector<Rect> mustAvoid;                   // what it points at, the kept-clear parts, other hints
    std::vector<std::pair<Rect, float>> ratherNot; // words and buttons in sight, by weight
};

// Fades multiply up the tree: a group at 0.5 inside another at 0.5 shows its content at 0.25.
// Disabled groups do not count.
float EffectiveAlpha(const Engine::GameObject& o) {
    float alpha = 1;
    for (const Engine::GameObject* at = &o; at; at = at->parent())
        for (const Engine::CanvasGroup* g : at->GetComponents<Engine::CanvasGroup>())
            if (g->enabled()) alpha *= g->alpha();
    return alpha;
}

// The box a label's words take (not its whole rect) where it shows, world units.
std::optional<Rect> InkOf(Engine::Text& text, const Rect& visible) {
    const std::optional<Rect> ink = TextInk(text);
    if (!ink) return std::nullopt;
    return Cross(*ink, visible);
}

// Walks the tree below o and sorts what it finds into the two lists. Inactive branches and the
// bubble being placed (skip) are left out with everything under them, so a hint does not try to
// avoid itself.
void Gather(const Engine::GameObject& o, const Engine::GameObject& skip, const Engine::GameObject* target,
            Surroundings& out) {
    if (!o.activeInHierarchy() || &o == &skip) return;
    if (o.GetComponent<HintKeepOut>())
        if (auto* rt = dynamic_cast<const Engine::RectTransform*>(&o.transform())) out.mustAvoid.push_back(rt->WorldRect());
    // The walk can meet this hint's own pop-up too; its bubble is the one being placed and must
    // not count as an obstacle.
    if (const auto* other = o.GetComponent<HintPopUp>(); other && other->bubble && &other->bubble->gameObject() != &skip)
        if (other->bubble->gameObject().activeInHierarchy()) out.mustAvoid.push_back(other->bubble->WorldRect());
    auto* text = o.GetComponent<Engine::Text>();
    const auto* button = o.GetComponent<Engine::Selectable>();
    const bool words = text && text->enabled() && !text->text().empty();
    const bool presses = button && button->isActiveAndEnabled() && button->IsInteractable();
    if (words || presses)
        if (auto area = Engine::Canvas::VisibleArea(o); area && EffectiveAlpha(o) > 0.02f) {
            // What the hint is about may be covered a little; the rest of the screen far less.
            const float own = target && o.IsChildOf(*target) ? 0.3f : 1.0f;
            // A button weighs twice as much as words for the same area. Inside the target the
            // weights drop to 0.6 and 0.3.
            if (presses) out.ratherNot.emplace_back(*area, 2.0f * own);
            if (words)
                if (auto ink = InkOf(*text, *area)) out.ratherNot.emplace_back(*ink, own);
        }
    for (std::size_t i = 0; i < o.childCount(); ++i) Gather(o.GetChild(i), skip, target, out);
}

} // namespace

// A value cast from outside the enum, such as -1 or 3, is refused here before it can index
// directionArrows.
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
    side_ = SideOf(direction);
    // The text comes before the move to the layer: it may change the pop-up's height, and the move
    // fixes the bubble's size at what it is then.
    DisplayHint(direction, desc);
    // Has to be set before the next two calls, which find the layer and the aim through it.
    target_ = &parent->gameObject();
    MoveBubbleToItsLayer();
    Place();
}

void HintPopUp::AimAt(const Engine::RectTransform& part) {
    // The cast only lets the ref hold the part; it is read through AimedRect and not changed.
    aim_ = Engine::ObjectRef<Engine::RectTransform>(const_cast<Engine::RectTransform*>(&part));
    placedFor_.reset(); // placed for the whole target: a new start
    Place();
}

// Falls back step by step: the aimed part, the target's rect, a rect of no size at the target's
// position, and nothing when there is no target.
std::optional<Rect> HintPopUp::AimedRect() const {
    if (const Engine::RectTransform* part = aim_.get()) return part->WorldRect();
    const Engine::GameObject* target = target_.get();
    const auto* rt = target ? dynamic_cast<const Engine::RectTransform*>(&target->transform()) : nullptr;
    if (rt) return rt->WorldRect();
    if (target) return Rect{target->transform().Position().x, target->transform().Position().y, 0, 0};
    return std::nullopt;
}

// Compares up to six centres for the bubble: where it is now, where the pop-up itself sits, and
// one on each of the four sides. Each is first pushed inside the screen and then charged for what
// it would cover. Does nothing without a bubble, a target or a canvas.
void HintPopUp::Place() {
    Engine::GameObject* target = target_.get();
    Engine::Canvas* canvas = gameObject().GetComponentInParent<Engine::Canvas>();
    auto* screenRect = canvas ? dynamic_cast<Engine::RectTransform*>(&canvas->transform()) : nullptr;
    if (!bubble || !target || !screenRect) return;
    // The rects read below depend on the layout, so it is brought up to date first.
    Engine::LayoutUtility::LayoutTree(canvas->gameObject());
    const std::optional<Rect> aimed = AimedRect();
    if (!aimed) return;
    const Rect aim = *aimed;

    Surroundings around;
    const Rect area = screenRect->WorldRect();
    around.screen = {area.x + screenMargin, area.y + screenMargin, area.width - 2 * screenMargin,
                     area.height - 2 * screenMargin};
    // What it points at must stay in sight: the aimed part, else the target's middle.
    around.mustAvoid.push_back(aim_ ? Shrunk(aim, -2) : Shrunk(aim, 24));
    // A target as small as a handle stays in sight too, whatever part is aimed at.
    if (const auto* own = dynamic_cast<const Engine::RectTransform*>(&target->transform())) {
        const Rect handle = own->WorldRect();
        if (handle.width < 48 && handle.height < 48) around.mustAvoid.push_back(Shrunk(handle, -2));
    }
    // Obstacles are gathered from the target's layer, or from the whole canvas when it has none.
    const HintLayer* layer = target->GetComponentInParent<HintLayer>();
    const Engine::GameObject& scope = layer ? layer->gameObject() : canvas->gameObject();
    Gather(scope, bubble->gameObject(), target, around);

    const Vector2 size = bubble->rect().size();
    // The gap between card and aim, with room for most of the pointer. A pointer height of 88,
    // also used when there is no upArrow, gives 88 * 0.72 + 6 = 69.36.
    const float reach = (upArrow ? upArrow->rectTransform().Size().y : 88) * 0.72f + 6;
    const Vector2 middle = aim.center();
    struct Candidate {
        Vector2 centre;
        Side side;
    };
    std::vector<Candidate> candidates{{transform().Position(), SideOf(direction_)}};
    // Where it is now, moved with its target: it stays there unless somewhere else is clearly better.
    const bool placed = placedFor_.has_value();
    // Must go in at the front: the scoring below takes index 0 as the current place.
    if (placed) candidates.insert(candidates.begin(), Candidate{middle + offset_, side_});
    // World y points up, so Below subtracts. An aim at y 500 and a bubble 100 high put the centre
    // at 500 - 69.36 - 50 = 380.64.
    const auto beside = [&](Side side) -> Vector2 {
        switch (side) {
        case Side::Below:
            return {middle.x, aim.y - reach - size.y / 2};
        case Side::Left:
            return {aim.x - reach - size.x / 2, middle.y};
        case Side::Right:
            return {aim.x + aim.width + reach + size.x / 2, middle.y};
        case Side::Above:
            return {middle.x, aim.y + aim.height + reach + size.y / 2};
        }
        return middle;
    };
    // Beside a part of the target, the bubble keeps within the target's span where it can (a
    // bubble left of a row's button stays on that row, clear of the next). Taller than the
    // span (larger text), it keeps at least clear of what comes below, where a list grows.
    const auto* whole = dynamic_cast<const Engine::RectTransform*>(&target->transform());
    // A span from y 100 to 300 and a bubble 120 high keep the centre between 160 and 240. The size
    // checks also keep the lower bound of each clamp from passing the upper one. When the target
    // as a whole is aimed at, the candidate is left as it is.
    const auto within = [&](Candidate c) {
        if (!whole || !aim_) return c;
        const Rect span = whole->WorldRect();
        if ((c.side == Side::Left || c.side == Side::Right) && span.height >= size.y)
            c.centre.y = std::clamp(c.centre.y, span.y + size.y / 2, span.y + span.height - size.y / 2);
        else if (c.side == Side::Left || c.side == Side::Right)
            c.centre.y = span.y + size.y / 2;
        if ((c.side == Side::Below || c.side == Side::Above) && span.width >= size.x)
            c.centre.x = std::clamp(c.centre.x, span.x + size.x / 2, span.x + span.width - size.x / 2);
        return c;
    };
    const Side preferred = SideOf(direction_);
    candidates.push_back(within({beside(preferred), preferred}));
    // Order matters: each later candidate starts 100 dearer, so between equally clear sides the
    // earlier one wins.
    for (Side s : {Side::Below, Side::Left, Side::Right, Side::Above})
        if (s != preferred) candidates.push_back(within({beside(s), s}));

    float best = std::numeric_limits<float>::max();
    Candidate chosen = candidates.front();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        Vector2 c = candidates[i].centre;
        // A position that leaves the screen is pushed back in, not dropped. If that pushes it over
        // the aim, the overlap charge below makes it lose to a clearer side.
        c.x += Nudge(c.x - size.x / 2, c.x + size.x / 2, around.screen.x, around.screen.x + around.screen.width);
        c.y += Nudge(c.y - size.y / 2, c.y + size.y / 2, around.screen.y, around.screen.y + around.screen.height);
        const Rect card = Around(c, size);
        float cost = static_cast<float>(i) * 100;
        // Covering 10 by 10 units of a must-avoid rect costs 100000, while covering a 100 by 50
        // button outside the target costs 10000. Words and buttons therefore decide mainly between
        // places that keep the first list clear.
        for (const Rect& avoid : around.mustAvoid) cost += Overlap(card, avoid) * 1000;
        for (const auto& [shown, weight] : around.ratherNot) cost += Overlap(card, shown) * weight;
        // The current place gets a discount so that the bubble does not flip between two similar
        // sides. A cost of 20000 counts as 14000, and another place must come in below that.
        if (placed && i == 0) cost = cost * 0.8f - 2000;
        if (cost < best) {
            best = cost;
            chosen = {c, candidates[i].side};
        }
    }
    bubble->SetPosition(chosen.centre);
    // Measured after the push into the screen and from the aim's middle, so the next Place can
    // start from the same spot relative to a target that has moved.
    offset_ = chosen.centre - middle;
    placedFor_ = aim;
    side_ = chosen.side;
    ShowPointer(side_, aim);
    sinceLook_ = 0;
}

// Hides all four pointers, then shows the one that faces back to the aim and slides it along the
// bubble's edge.
void HintPopUp::ShowPointer(Side side, Rect aim) {
    for (Engine::Image* arrow : {upArrow, leftArrow, rightArrow, downArrow})
        if (arrow) arrow->gameObject().SetActive(false);
    // The pointer is opposite to the side: a bubble to the left of its aim needs the right arrow.
    Engine::Image* arrow = side == Side::Below  ? upArrow
                           : side == Side::Left ? rightArrow
                           : side == Side::Right ? leftArrow
                                                 : downArrow;
    if (!arrow || !bubble) return;
    arrow->gameObject().SetActive(true);
    // Slid along its edge towards what it points at, as far as the straight part of the edge goes.
    auto& tip = arrow->rectTransform();
    const Vector2 centre = bubble->Position();
    const Rect local = bubble->rect();
    const Vector2 tipSize = tip.Size();
    Vector2 at = tip.anchoredPosition();
    const Vector2 target = aim.center();
    if (side == Side::Below || side == Side::Above) {
        // On a bubble 400 wide with a tip 60 wide, the pointer may slide 140 either way, so an aim
        // 250 to the right leaves it at 140. On a bubble too narrow for that, the room is 0 and
        // the pointer stays centred.
        const float room = std::max(0.0f, local.width / 2 - tipSize.x);
        at.x = std::clamp(target.x - centre.x, -room, room);
    } else {
        const float room = std::max(0.0f, local.height / 2 - tipSize.y);
        at.y = std::clamp(target.y - centre.y, -room, room);
    }
    tip.SetAnchoredPosition(at);
}

// Runs every frame but calls Place only for a reason, since Place lays out the canvas and walks
// the tree. The reasons are a move of more than one unit, a changed neighbour count, or
// LookAgainSeconds gone by since the last Place.
void HintPopUp::Follow() {
    if (!bubble) return;
    const std::optional<Rect> aim = AimedRect();
    if (!aim) return;
    sinceLook_ += Engine::Time::deltaTime;
    // Only the position is compared; an aim that changes size alone waits for the timed look.
    const bool moved = !placedFor_ || std::abs(aim->x - placedFor_->x) > 1 || std::abs(aim->y - placedFor_->y) > 1;
    // A neighbour of its target came or went (a new row under it): at once.
    const int neighbours = Neighbours();
    // neighbours_ starts at -1, which no count can equal, so the first call places the bubble
    // again.
    const bool changed = neighbours != neighbours_;
    neighbours_ = neighbours;
    if (moved || changed || sinceLook_ >= LookAgainSeconds) Place();
}

// The target itself is counted too, which does no harm because Follow only compares one count with
// the last.
int HintPopUp::Neighbours() const {
    const Engine::GameObject* target = target_.get();
    const Engine::GameObject* around = target ? target->parent() : nullptr;
    if (!around) return 0;
    int active = 0;
    for (std::size_t i = 0; i < around->childCount(); ++i) active += around->GetChild(i).activeSelf() ? 1 : 0;
    return active;
}

// Without a layer the bubble stays under the pop-up and layered_ stays empty, which turns the
// steps that pass things on to it into no-ops.
void HintPopUp::MoveBubbleToItsLayer() {
    HintLayer* layer = target_ ? target_->GetComponentInParent<HintLayer>() : nullptr;
    if (!bubble || !layer) return;
    // Its own size from now on, not its parent's.
    const Vector2 size = bubble->Size();
    // Size and position are read before the anchors change, because both depend on them. With the
    // two anchors at one point, the size delta is the size itself.
    const Vector2 at = bubble->Position();
    bubble->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    bubble->SetSizeDelta(size);
    Engine::GameObject& moved = bubble->gameObject();
    moved.SetParent(&layer->gameObject(), true);
    bubble->SetPosition(at);
    // The bubble has left the groups it used to fade with, so it gets one of its own to carry
    // their combined alpha.
    layerFade_ = &moved.AddComponent<Engine::CanvasGroup>();
    // Touches go through the bubble to what lies under it.
    layerFade_->SetBlocksRaycasts(false);
    layered_ = &moved;
    moved.SetActive(gameObject().activeInHierarchy());
    FadeWithThePopUp();
}

void HintPopUp::FadeWithThePopUp() {
    Engine::GameObject* moved = layered_.get();
    if (!moved) return;
    // The fades between the pop-up and the layer, which the bubble no longer sits under.
    float alpha = 1;
    // The walk stops before the layer, whose own groups and those above it still act on the bubble
    // and would count twice. Groups of 0.5 and 0.8 below the layer give 0.4.
    const Engine::GameObject* layer = moved->parent();
    for (const Engine::GameObject* o = &gameObject(); o && o != layer; o = o->parent())
        for (const Engine::CanvasGroup* g : o->GetComponents<Engine::CanvasGroup>())
            if (g->enabled()) alpha *= g->alpha();
    Engine::GameObject* target = target_.get();
    // With the target out of sight or gone, the bubble is made fully transparent but stays active,
    // so it can come back when the target does.
    if (!target || !Engine::Canvas::VisibleArea(*target)) alpha = 0;
    layerFade_->SetAlpha(alpha);
}

void HintPopUp::LateUpdate() {
    Follow();
    FadeWithThePopUp();
}

// A bubble in the layer is not switched off with the pop-up, so it is done here; OnEnable reverses
// it.
void HintPopUp::OnDisable() {
    if (Engine::GameObject* moved = layered_.get()) moved->SetActive(false);
}

// The layer would otherwise keep the bubble after the pop-up has gone.
void HintPopUp::OnDestroy() {
    if (Engine::GameObject* moved = layered_.get()) Destroy(*moved);
}

// Sets the text, fits the height to it when leastHeight is above 0, and shows a first pointer.
// Place picks the pointer again for the side it chooses.
void HintPopUp::DisplayHint(Direction direction, const std::string& desc) {
    if (description) description->SetText(desc);
    auto* own = dynamic_cast<Engine::RectTransform*>(&transform());
    if (description && own && leastHeight > 0) {
        // Taken once, before the first resize; a later call would otherwise take an already
        // reduced height as the upper limit.
        if (madeHeight_ <= 0) madeHeight_ = own->sizeDelta().y;
        // The words' room is the bubble less the same margins as when it was made.
        const Vector2 room = description->rectTransform().Size();
        const float around = own->Size().y - room.y;
        const float words = description->PreferredHeight(room.x) + around;
        // With a made height of 300, a least height of 120 and margins of 40, words 60 high give
        // 120, 200 give 240 and 400 give 300. The inner min keeps the bounds in order when
        // leastHeight is above the made height.
        own->SetSizeDelta({own->sizeDelta().x, std::clamp(words, std::min(leastHeight, madeHeight_), madeHeight_)});
    }
    for (Engine::Image* arrow : directionArrows)
        if (arrow) arrow->gameObject().SetActive(false);
    // No direction names this pointer, so it is not in directionArrows and is hidden separately.
    if (downArrow) downArrow->gameObject().SetActive(false);
    if (!IsDirection(direction)) return;
    if (Engine::Image* arrow = directionArrows[direction]) arrow->gameObject().SetActive(true);
}

void HintPopUp::Start() {
    StartRoutine(DelayedDissapear());
}

// On the first enable the countdown is left to Start; starting it here as well would run two.
// Shown again later, the hint gets its full four seconds anew, even if it was hidden after three.
void HintPopUp::OnEnable() {
    if (Engine::GameObject* moved = layered_.get()) {
        moved->SetActive(true);
        FadeWithThePopUp();
    }
    // Hidden with its target (a filtered row), the countdown stopped: it starts again when shown.
    if (HasStarted()) StartRoutine(DelayedDissapear());
}

Engine::Routine HintPopUp::DelayedDissapear() {
    co_await Engine::WaitSeconds{LifeSeconds};
    // This ends the pop-up, and OnDestroy then takes a moved bubble with it.
    Destroy(gameObject());
}

} // namespace Verdalune::UI::Hint
