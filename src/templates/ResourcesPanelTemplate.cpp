#include "art/ArtNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "templates/ClickAction.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ResourceSlotLook.h"
#include "templates/ScreenLayout.h"
#include "ui/ResourcesPanel.h"

#include <algorithm>

namespace Verdalune::Templates {

namespace Look = ResourceSlotLook;
using Kit::Place;

namespace {

constexpr float CardInset = 6, Pad = 10, KnobRoom = 58, KnobSize = 40;
constexpr float ListWidth = Theme::ScreenWidth - 2 * Theme::ScreenMargin - Pad - KnobRoom;
constexpr float CellWidth = (ListWidth - (Look::Columns - 1) * Look::Between) / Look::Columns;
constexpr float FoldedRows = 2;

static_assert(Theme::ResourcesHeight >= 2 * (CardInset + Pad) + FoldedRows * Look::Height +
                                            (FoldedRows - 1) * Look::Between,
              "the folded card shows two whole rows of balances");

} // namespace

float ResourcesCardHeight(std::size_t slots, bool allShown, float textScale, float most) {
    const float all = std::max(1.0f, static_cast<float>((slots + Look::Columns - 1) / Look::Columns));
    const float rows = allShown ? all : std::min(all, FoldedRows);
    const float wanted = 2 * (CardInset + Pad) + rows * Look::HeightAt(textScale) + (rows - 1) * Look::Between;
    return std::min(wanted, most);
}

// A parchment card across the top of the screen, the whole of it a button: the
// balances two to a row, those needed now first. Folded it shows two rows, with
// no scrolling; a tap opens it to show every balance (scrolling when they do not
// all fit), another folds it. The knob at its right says which way it goes.
void BuildResourcesPanel(Engine::GameObject& root) {
    const float slotHeight = Look::HeightAt(Kit::TextScale(root));
    auto& panel = root.AddComponent<UI::ResourcesPanel>();
    Kit::Root(root, Place::Of(Theme::ResourcesPanel));

    Engine::Image& card =
        Kit::Card(root, "Card", Place::Fill(Theme::ScreenMargin, CardInset, Theme::ScreenMargin, CardInset));
    card.SetRaycastTarget(false);
    Engine::Image& fold = Kit::Panel(card.gameObject(), "FoldButton", Place::Fill(), {Theme::Clear, Theme::Clear});
    fold.gameObject().AddComponent<Engine::Button>().SetTargetGraphic(&fold);
    ClickAction::Bind(fold.gameObject(), [&panel] { panel.ToggleResourcePanel(); });

    Theme::PanelLook disc = Theme::WoodLook;
    disc.radius = KnobSize / 2;
    disc.shadow = false;
    disc.outlineWidth = 2;
    Engine::Image& knob = Kit::Panel(fold.gameObject(), "Knob",
                                     Place::TopRight((KnobRoom - KnobSize) / 2, Pad + (slotHeight - KnobSize) / 2,
                                                     KnobSize, KnobSize),
                                     disc);
    knob.SetRaycastTarget(false);
    // Folded it points down (there is more); open, up.
    panel._Arrow = &Kit::Icon(knob.gameObject(), "_Arrow", Place::Centre(26, 26),
                              Kit::Sprite(card.gameObject(), Art::ForestUiAtlas, Art::ArrowDown));

    Kit::ScrollList list = Kit::List(fold.gameObject(), "_ListContent", Place::Fill(Pad, Pad, KnobRoom, Pad), 0,
                                     {0, 0, 0, 0});
    // Slots in a grid instead of a column.
    Engine::Component::DestroyImmediate(list.layout);
    auto& grid = list.content.gameObject().AddComponent<Engine::GridLayoutGroup>();
    grid.cellSize = {CellWidth, slotHeight};
    grid.spacing = {Look::Between, Look::Between};
    grid.constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = Look::Columns;
    list.scroll.vertical = false; // folded: no scrolling, the rest is a tap away
    panel._ListContent = &list.scroll;
    panel.onFold = [&list = list.scroll](bool allShown) { list.vertical = allShown; };
}

} // namespace Verdalune::Templates
