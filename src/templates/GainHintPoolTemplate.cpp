#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ResourceSlotLook.h"
#include "ui/GainHintPool.h"

namespace Verdalune::Templates {

namespace Look = ResourceSlotLook;

// The pool has nothing to show; its gain texts are placed by their left edge, the
// end of the amount they follow, and wait hidden until first used.
void BuildGainHintPool(Engine::GameObject& root) {
    auto& pool = root.AddComponent<UI::GainHintPool>();
    Kit::Root(root, Kit::Place::Fill());
    pool.gainHintPrefab = [](Engine::GameObject& parent) -> Engine::Text& {
        Engine::Text& text = Kit::Label(parent, "GainHint", Kit::Place::Sized(Look::GainWidth, Look::Height),
                                        "", Look::GainText);
        text.SetWrap(false);
        // On a pill of the well's colour: a new gain covers the older ones it lands on.
        text.SetBacking(Look::WellLook.top, Look::GainPadding, Look::Height / 2);
        Kit::Rect(text.gameObject()).SetPivot({0, 0.5f});
        text.gameObject().SetActive(false);
        return text;
    };
}

} // namespace Verdalune::Templates
