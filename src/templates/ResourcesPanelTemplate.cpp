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
#include "ui/ResourcesPanel.h"

namespace Verdalune::Templates {

namespace Look = ResourceSlotLook;

namespace {

constexpr float CardTop = 6, CardBottomGap = 10;
constexpr float SidePad = 24, TopPad = 6, BottomPad = 16, HeaderHeight = 46, HeaderGap = 2;
constexpr float RowGap = 6, GridTop = 2, GridBottom = 8;
// The room under the header, cut to whole rows: at rest no row is half under the card's edge.
constexpr float ListRoom =
    Theme::ResourcesPanel.height - CardTop - CardBottomGap - TopPad - HeaderHeight - HeaderGap - BottomPad;
constexpr int VisibleRows = static_cast<int>((ListRoom - GridTop + RowGap) / (Look::Height + RowGap));
constexpr float ListHeight = GridTop + VisibleRows * Look::Height + (VisibleRows - 1) * RowGap;
constexpr float ListWidth = Theme::ScreenWidth - 2 * Theme::ScreenMargin - 2 * SidePad;
constexpr float CellWidth =
    (ListWidth - Look::Bleed - (Look::Columns - 1) * (Look::Bleed + Look::Between)) / Look::Columns;
constexpr float ArrowDisc = 42;

static_assert(VisibleRows >= 2, "the resources card shows at least two rows of slots");

// The header: a caption, and the fold arrow on a small wood disc; a tap anywhere on it folds.
void BuildHeader(Engine::GameObject& card, UI::ResourcesPanel& panel) {
    Engine::Image& header = Kit::Panel(card, "FoldButton", Kit::Place::Sized(ListWidth, HeaderHeight),
                                       {Theme::Clear, Theme::Clear});
    Engine::Button& fold = header.gameObject().AddComponent<Engine::Button>();
    fold.SetTargetGraphic(&header);
    ClickAction::Bind(header.gameObject(), [&panel] { panel.ToggleResourcePanel(); });
    Kit::Label(header.gameObject(), "Title", Kit::Place::Fill(4, 0, ArrowDisc + Theme::Gap, 0), "Resources",
               {Theme::TextSmall, Theme::MossSoft, true});
    Theme::PanelLook disc = Theme::WoodLook;
    disc.radius = ArrowDisc / 2;
    disc.shadow = false;
    disc.outlineWidth = 2;
    Engine::Image& knob =
        Kit::Panel(header.gameObject(), "Knob", Kit::Place::Right(0, ArrowDisc, ArrowDisc), disc);
    knob.SetRaycastTarget(false);
    // Open, it points up (fold away); folded, down.
    Engine::Image& arrow = Kit::Icon(knob.gameObject(), "_Arrow", Kit::Place::Centre(28, 28),
                                     Kit::Sprite(card, Art::ForestUiAtlas, Art::ArrowDown));
    arrow.transform().SetLocalScale({1, -1});
    panel._Arrow = &arrow;
}

} // namespace

// A parchment card across the top of the screen: the header, then the slots two
// to a row, scrolling when there are more than it shows. Folded, the card shrinks
// to its header.
void BuildResourcesPanel(Engine::GameObject& root) {
    auto& panel = root.AddComponent<UI::ResourcesPanel>();
    Kit::Root(root, Kit::Place::Of(Theme::ResourcesPanel));

    Engine::Image& card =
        Kit::Card(root, "Card", Kit::Place::Row(CardTop, 0, Theme::ScreenMargin, Theme::ScreenMargin));
    card.SetRaycastTarget(false);
    Engine::RectTransform& cardRect = Kit::Rect(card.gameObject());
    cardRect.SetPivot({0.5f, 1});
    cardRect.SetAnchoredPosition({0, -CardTop});
    auto& stack = card.gameObject().AddComponent<Engine::VerticalLayoutGroup>();
    stack.padding = {SidePad, SidePad, TopPad, BottomPad};
    stack.spacing = HeaderGap;
    stack.childControlHeight = false;
    card.gameObject().AddComponent<Engine::ContentSizeFitter>().verticalFit =
        Engine::ContentSizeFitter::FitMode::PreferredSize;

    BuildHeader(card.gameObject(), panel);

    Kit::ScrollList list =
        Kit::List(card.gameObject(), "_ListContent", Kit::Place::Sized(ListWidth, ListHeight));
    // Slots in a grid instead of a column.
    Engine::Component::DestroyImmediate(list.layout);
    auto& grid = list.content.gameObject().AddComponent<Engine::GridLayoutGroup>();
    grid.cellSize = {CellWidth, Look::Height};
    grid.spacing = {Look::Bleed + Look::Between, RowGap};
    grid.padding = {Look::Bleed, 0, GridTop, GridBottom};
    grid.constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = Look::Columns;
    panel._ListContent = &list.scroll;
}

} // namespace Verdalune::Templates
