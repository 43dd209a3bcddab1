#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ResourceSlotLook.h"
#include "ui/GainHintPool.h"

namespace Verdalune::Templates {

namespace Look = ResourceSlotLook;

// The pool has nothing to show; its gain texts wait hidden until a slot takes
// one into its gain room, right-aligned there, shrinking long amounts to fit.
void BuildGainHintPool(Engine::GameObject& root) {
    auto& pool = root.AddComponent<UI::GainHintPool>();
    Kit::Root(root, Kit::Place::Fill());
    pool.gainHintTemplate = [](Engine::GameObject& parent) -> Engine::Text& {
        Engine::Text& text =
            Kit::Label(parent, "GainHint", Kit::Place::Sized(220, Look::LowerHeight), "", Look::GainText);
        text.SetWrap(false);
        text.SetMinScale(0.55f);
        text.gameObject().SetActive(false);
        return text;
    };
}

} // namespace Verdalune::Templates
