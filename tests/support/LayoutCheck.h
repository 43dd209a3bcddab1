#pragma once
// Looks at the screen as drawn and says what a player would trip over:
//
//   fit       a visible label whose text is wider or taller than its rect;
//   cut       a visible text cut by a mask (or the screen's edge), except by a
//             scroll view along the way it scrolls;
//   overlap   two visible objects that take taps overlapping, where neither is a
//             pop-up drawn over the other;
//   covered   an object that takes taps whose centre is under something drawn
//             over it (what takes the tap, or a picture or text on top of it);
//   text      a visible text under another text or a picture drawn over it;
//   picture   a picture (an image showing a sprite) under an object that takes
//             taps drawn over it;
//   scroll    a list whose content runs past its view, the way it scrolls,
//             without a visible scroll indicator (a child or sibling named
//             "ScrollIndicator");
//   hint      a hint bubble over what it points at, over the tab bar, off the
//             screen, or next to another hint.
//
// Pop-up windows (the pop-up controller's children), the migration's view and the
// bonus wisp are pop-ups over the screen; hint bubbles only obey the hint rules;
// particles are effects and never count.
//
//   for (const std::string& finding : Testing::LayoutCheck(scene)) ADD_FAILURE() << finding;

#include "app/automation/SceneQuery.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/hint/HintPopUp.h"
#include "ui/TextInk.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace Verdalune::Testing {

namespace LayoutCheckDetail {

using Engine::GameObject;
using Engine::Rect;

inline bool Meets(const Rect& a, const Rect& b, float slack = 1.5f) {
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}
inline Rect Cross(const Rect& a, const Rect& b) {
    const float l = std::max(a.x, b.x), bt = std::max(a.y, b.y);
    const float r = std::min(a.x + a.width, b.x + b.width), t = std::min(a.y + a.height, b.y + b.height);
    return {l, bt, std::max(0.0f, r - l), std::max(0.0f, t - bt)};
}
inline bool Inside(const Rect& inner, const Rect& outer, float slack = 1.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}
inline std::string Show(const Rect& r) {
    // Protocol units: origin top left, y down.
    std::ostringstream s;
    s << "[" << std::lround(r.x) << ", " << std::lround(Engine::Renderer::ReferenceCanvas.y - (r.y + r.height))
      << ", " << std::lround(r.width) << ", " << std::lround(r.height) << "]";
    return s.str();
}
inline std::string Short(const GameObject& o) {
    // The path below Canvas/Root, which names the screen part well enough.
    std::string p = o.Path();
    for (const std::string_view lead : {"Canvas/Root/MainPanelController/", "Canvas/Root/PopUpController/",
                                        "Canvas/Root/ResetController/", "Canvas/Root/", "Canvas/"})
        if (p.rfind(lead, 0) == 0) return p.substr(lead.size());
    return p;
}

// What one drawn object is to the check.
struct Node {
    GameObject* object = nullptr;
    int rank = 0, end = 0; // draw order: its own, and the last of its subtree
    float alpha = 1;       // canvas groups
    bool blocks = true;    // canvas groups let taps through or not
    Rect world{};          // its rect
    std::optional<Rect> visible; // the part not clipped away
    const GameObject* overlay = nullptr; // the pop-up it belongs to
    bool hint = false, effect = false;
    // The masks above it, innermost first, and which way each one scrolls.
    struct Mask {
        const GameObject* object;
        Rect rect;
        bool scrollsVertically, scrollsHorizontally;
    };
    std::vector<Mask> masks;
};

class Walk {
public:
    explicit Walk(Engine::Scene& scene) {
        Engine::Canvas::LayoutAll(scene);
        for (Engine::Canvas* c : Engine::Canvas::All(scene)) Visit(c->gameObject(), 1, true, {}, nullptr, false, false);
    }
    std::vector<Node>& nodes() { return nodes_; }
    const Node* Of(const GameObject* o) const {
        auto it = index_.find(o);
        return it == index_.end() ? nullptr : &nodes_[it->second];
    }

private:
    int Visit(GameObject& o, float alpha, bool blocks, std::vector<Node::Mask> masks, const GameObject* overlay,
              bool hint, bool effect) {
        if (!o.activeInHierarchy()) return next_ - 1;
        for (Engine::CanvasGroup* g : o.GetComponents<Engine::CanvasGroup>()) {
            if (!g->enabled()) continue;
            alpha *= g->alpha();
            blocks = blocks && g->blocksRaycasts();
        }
        const GameObject* parent = o.parent();
        if (parent && (parent->name() == "PopUpController" || parent->name() == "ResetController")) overlay = &o;
        if (o.name() == "BonusWisp") overlay = &o;
        if (o.name() == "bubble" || o.GetComponent<UI::Hint::HintPopUp>()) hint = true;
        if (o.name() == "TouchParticles" || o.GetComponent<Engine::ParticleSystem>()) effect = true;
        Node node;
        node.object = &o;
        node.rank = next_++;
        node.alpha = alpha;
        node.blocks = blocks;
        node.overlay = overlay;
        node.hint = hint;
        node.effect = effect;
        auto* rt = dynamic_cast<Engine::RectTransform*>(&o.transform());
        if (rt) {
            node.world = rt->WorldRect();
            node.visible = Engine::Canvas::VisibleArea(o);
            node.masks = masks;
            if (o.GetComponent<Engine::RectMask2D>()) {
                const auto* scroll = o.GetComponent<Engine::ScrollRect>();
                masks.insert(masks.begin(), Node::Mask{&o, node.world, scroll && scroll->vertical,
                                                       scroll && scroll->horizontal});
            }
        }
        const std::size_t at = nodes_.size();
        nodes_.push_back(node);
        index_[&o] = at;
        int end = node.rank;
        for (std::size_t i = 0; i < o.childCount(); ++i)
            end = std::max(end, Visit(o.GetChild(i), alpha, blocks, masks, overlay, hint, effect));
        nodes_[at].end = end;
        return end;
    }

    std::vector<Node> nodes_;
    std::unordered_map<const GameObject*, std::size_t> index_;
    int next_ = 0;
};

inline bool TakesTaps(const Node& n) {
    if (!n.blocks || !n.visible || n.alpha <= 0.001f) return false;
    for (Engine::Component* c : n.object->Components()) {
        auto* target = dynamic_cast<Engine::PointerTarget*>(c);
        if (!target || !c->isActiveAndEnabled() || !target->TakesClicks()) continue;
        if (auto* s = dynamic_cast<Engine::Selectable*>(c); s && !s->IsInteractable()) continue;
        return true;
    }
    return false;
}

// The box the words take, in world units, or nothing for a label that shows nothing.
inline std::optional<Rect> InkOf(const Node& n) {
    auto* text = n.object->GetComponent<Engine::Text>();
    if (!text || !text->enabled() || text->text().empty() || !n.visible) return std::nullopt;
    if (n.alpha * text->color().a <= 0.02f) return std::nullopt;
    return UI::TextInk(*text);
}

// A picture or panel that hides what is under it.
inline bool Opaque(const Node& n) {
    auto* image = n.object->GetComponent<Engine::Image>();
    if (!image || !image->enabled() || !n.visible) return false;
    return n.alpha * image->color().a >= 0.3f;
}

// `top` is drawn over `under` as a pop-up: it belongs to another pop-up than `under`, drawn later.
inline bool PopUpOver(const Node& top, const Node& under) {
    return top.overlay && top.overlay != under.overlay && top.rank > under.rank;
}

inline bool Related(const GameObject& a, const GameObject& b) { return a.IsChildOf(b) || b.IsChildOf(a); }

} // namespace LayoutCheckDetail

inline std::vector<std::string> LayoutCheck(Engine::Scene& scene) {
    using namespace LayoutCheckDetail;
    std::vector<std::string> found;
    Walk walk(scene);
    std::vector<Node>& nodes = walk.nodes();
    const Rect screen{0, 0, Engine::Renderer::ReferenceCanvas.x, Engine::Renderer::ReferenceCanvas.y};

    std::vector<const Node*> taps, texts, pictures;
    std::unordered_map<const Node*, Rect> ink;
    for (const Node& n : nodes) {
        if (n.effect) continue;
        if (TakesTaps(n) && !n.hint) taps.push_back(&n);
        if (auto box = InkOf(n)) {
            texts.push_back(&n);
            ink[&n] = *box;
        }
        if (Opaque(n)) pictures.push_back(&n);
    }

    // fit and cut
    for (const Node* n : texts) {
        auto* text = n->object->GetComponent<Engine::Text>();
        const Rect local = static_cast<const Engine::RectTransform&>(n->object->transform()).rect();
        const float w = text->RenderedWidth(), h = text->RenderedHeight();
        if (w > local.width + 1.5f || h > local.height + 1.5f) {
            std::ostringstream s;
            s << "fit: " << Short(*n->object) << " '" << Engine::StripRichText(text->text()) << "' takes "
              << std::lround(w) << " x " << std::lround(h) << " in a rect of " << std::lround(local.width) << " x "
              << std::lround(local.height);
            found.push_back(s.str());
        }
        const Rect box = ink[n];
        // What the masks let through: a long text in a scroll view running past the screen's
        // edge is scrolled out of sight there, not cut by the edge.
        Rect drawn = box;
        for (const Node::Mask& m : n->masks) drawn = Cross(drawn, m.rect);
        std::vector<Node::Mask> masks = n->masks;
        masks.push_back({nullptr, screen, false, false});
        for (const Node::Mask& m : masks) {
            const Rect& seen = m.object ? box : drawn;
            if (!Meets(seen, m.rect, 0) || Inside(seen, m.rect)) continue;
            // Cut only where the mask does not scroll.
            const bool acrossCut = seen.x < m.rect.x - 1.5f || seen.x + seen.width > m.rect.x + m.rect.width + 1.5f;
            const bool alongCut = seen.y < m.rect.y - 1.5f || seen.y + seen.height > m.rect.y + m.rect.height + 1.5f;
            if ((acrossCut && !m.scrollsHorizontally) || (alongCut && !m.scrollsVertically)) {
                found.push_back("cut: " + Short(*n->object) + " '" + Engine::StripRichText(text->text()) + "' " +
                                Show(box) + " is cut by " + (m.object ? Short(*m.object) : "the screen's edge") +
                                " " + Show(m.rect));
                break;
            }
        }
    }

    // overlap
    for (std::size_t i = 0; i < taps.size(); ++i)
        for (std::size_t j = i + 1; j < taps.size(); ++j) {
            const Node& a = *taps[i];
            const Node& b = *taps[j];
            if (!Meets(*a.visible, *b.visible)) continue;
            if (PopUpOver(a, b) || PopUpOver(b, a)) continue;
            found.push_back("overlap: " + Short(*a.object) + " " + Show(*a.visible) + " and " + Short(*b.object) +
                            " " + Show(*b.visible));
        }

    // covered
    for (const Node* n : taps) {
        const Engine::Vector2 centre = n->visible->center();
        std::string by;
        if (GameObject* hit = Engine::Canvas::RaycastAll(scene, centre); hit && !hit->IsChildOf(*n->object)) {
            const Node* h = walk.Of(hit);
            if (h && h->rank > n->end && !PopUpOver(*h, *n) && !h->hint) by = Short(*hit);
        }
        if (by.empty())
            for (const Node* p : pictures) {
                if (p->rank <= n->end || p->hint || PopUpOver(*p, *n) || Related(*p->object, *n->object)) continue;
                if (p->visible->Contains(centre)) {
                    by = Short(*p->object);
                    break;
                }
            }
        if (by.empty())
            for (const Node* t : texts) {
                if (t->rank <= n->end || t->hint || PopUpOver(*t, *n) || Related(*t->object, *n->object)) continue;
                if (Cross(ink[t], *t->visible).Contains(centre)) {
                    by = Short(*t->object);
                    break;
                }
            }
        if (!by.empty()) found.push_back("covered: the centre of " + Short(*n->object) + " is under " + by);
    }

    // text under text or pictures drawn over it
    for (const Node* t : texts) {
        if (t->hint) continue;
        const Rect box = Cross(ink[t], *t->visible);
        for (const Node* o : texts) {
            if (o->rank <= t->rank || o->hint || PopUpOver(*o, *t) || Related(*o->object, *t->object)) continue;
            if (Meets(box, Cross(ink[o], *o->visible), 2))
                found.push_back("text: " + Short(*t->object) + " '" +
                                Engine::StripRichText(t->object->GetComponent<Engine::Text>()->text()) + "' " +
                                Show(box) + " is under the text " + Short(*o->object) + " '" +
                                Engine::StripRichText(o->object->GetComponent<Engine::Text>()->text()) + "'");
        }
        for (const Node* p : pictures) {
            if (p->rank <= t->rank || p->hint || PopUpOver(*p, *t) || Related(*p->object, *t->object)) continue;
            if (Meets(box, *p->visible, 2))
                found.push_back("text: " + Short(*t->object) + " '" +
                                Engine::StripRichText(t->object->GetComponent<Engine::Text>()->text()) + "' " +
                                Show(box) + " is under " + Short(*p->object) + " " + Show(*p->visible));
        }
    }

    // picture
    for (const Node& n : nodes) {
        auto* image = n.object->GetComponent<Engine::Image>();
        if (n.effect || n.hint || !image || !image->enabled() || !image->sprite() || !n.visible ||
            n.alpha * image->color().a < 0.3f)
            continue;
        const Rect shown = *n.visible;
        for (const Node* t : taps) {
            if (t->rank <= n.rank || !Opaque(*t) || PopUpOver(*t, n) || Related(*t->object, *n.object)) continue;
            const Rect over = Cross(shown, *t->visible);
            if (over.width * over.height > 0.05f * shown.width * shown.height)
                found.push_back("picture: " + Short(*n.object) + " " + Show(shown) + " is under " + Short(*t->object) +
                                " " + Show(*t->visible));
        }
    }

    // scroll
    for (const Node& n : nodes) {
        const auto* scroll = n.object->GetComponent<Engine::ScrollRect>();
        if (!scroll || !scroll->isActiveAndEnabled() || !n.visible || n.alpha <= 0.02f || !scroll->content()) continue;
        const Rect view = scroll->viewport() ? scroll->viewport()->WorldRect() : n.world;
        const Rect content = scroll->content()->WorldRect();
        const bool runsPast = (scroll->vertical && content.height > view.height + 2) ||
                              (scroll->horizontal && content.width > view.width + 2);
        if (!runsPast) continue;
        bool indicated = false;
        const GameObject* owner = n.object->parent();
        for (const GameObject* within : {static_cast<const GameObject*>(n.object), owner}) {
            if (!within) continue;
            for (std::size_t i = 0; i < within->childCount(); ++i) {
                const GameObject& c = within->GetChild(i);
                const Node* cn = walk.Of(&c);
                if (c.name() == "ScrollIndicator" && cn && cn->visible && cn->alpha > 0.02f) indicated = true;
            }
        }
        if (!indicated)
            found.push_back("scroll: " + Short(*n.object) + " runs past its view " + Show(view) +
                            " with nothing showing that it scrolls");
    }

    // hint
    std::vector<const Node*> bubbles;
    for (const Node& n : nodes)
        if (n.object->name() == "bubble" && n.visible && n.alpha > 0.02f) bubbles.push_back(&n);
    if (bubbles.size() > 1) found.push_back("hint: " + std::to_string(bubbles.size()) + " hints show at once");
    const GameObject* tabs = nullptr;
    for (const Node& n : nodes)
        if (n.object->name() == "LocationsToggler" && n.visible) tabs = n.object;
    for (Engine::Canvas* c : Engine::Canvas::All(scene))
        for (UI::Hint::HintPopUp* hint : c->gameObject().GetComponentsInChildren<UI::Hint::HintPopUp>()) {
            if (!hint->bubble) continue;
            const Node* b = walk.Of(&hint->bubble->gameObject());
            if (!b || !b->visible || b->alpha <= 0.02f) continue;
            const Rect card = b->world;
            const GameObject* target = hint->gameObject().parent();
            if (!Inside(card, screen)) found.push_back("hint: " + Short(*b->object) + " leaves the screen");
            if (tabs && Meets(card, walk.Of(tabs)->world))
                found.push_back("hint: " + Short(hint->gameObject()) + " " + Show(card) + " covers the tab bar");
            if (!target) continue;
            // What it points at: the target, what takes taps in it, and what takes taps where it points.
            const Node* t = walk.Of(target);
            std::vector<const Node*> aims;
            if (t && t->visible && t->world.width * t->world.height < 300 * 300) aims.push_back(t);
            for (const Node* n : taps) {
                if (n->overlay != b->overlay) continue;
                const bool inside = n->object->IsChildOf(*target);
                const bool near = t && Meets(*n->visible, Rect{t->world.x - 24, t->world.y - 24,
                                                               t->world.width + 48, t->world.height + 48}, 0);
                if (inside || near) aims.push_back(n);
            }
            std::sort(aims.begin(), aims.end());
            aims.erase(std::unique(aims.begin(), aims.end()), aims.end());
            for (const Node* a : aims)
                if (Meets(card, *a->visible, 2))
                    found.push_back("hint: " + Short(hint->gameObject()) + " " + Show(card) + " covers " +
                                    Short(*a->object) + " " + Show(*a->visible) + ", which it points at");
        }
    // One line for each thing found, however many times the same pair met (rects aside).
    const auto key = [](const std::string& line) {
        std::string k;
        bool inRect = false;
        for (char c : line) {
            if (c == '[') inRect = true;
            if (!inRect) k += c;
            if (c == ']') inRect = false;
        }
        return k;
    };
    std::vector<std::string> once;
    std::vector<std::string> keys;
    for (const std::string& f : found) {
        std::string k = key(f);
        if (std::find(keys.begin(), keys.end(), k) != keys.end()) continue;
        keys.push_back(std::move(k));
        once.push_back(f);
    }
    return once;
}

} // namespace Verdalune::Testing
