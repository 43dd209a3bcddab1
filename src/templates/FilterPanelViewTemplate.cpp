#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ScrollIndicator.h"
#include "ui/FilterPanelView.h"

namespace Verdalune::Templates {

// The toolbar's left part: the category chips in a row, each as wide as its name.
// A late game has more chips than the bar is wide, so the row scrolls sideways
// inside the bar and is clipped at its edges, clear of the buy-count button, a
// bar along its foot showing there is more. Away from the Forest panel the
// screen's layout hides the whole bar (its group).
void BuildFilterPanelView(Engine::GameObject& root) {
    auto& view = root.AddComponent<UI::FilterPanelView>();
    Kit::Root(root, Kit::Place::Of(Theme::FilterBar));
    root.AddComponent<Engine::CanvasGroup>();
    // Clear, but it takes the drags that land between chips.
    root.AddComponent<Engine::Image>().SetColor(Theme::Clear);
    root.AddComponent<Engine::RectMask2D>();
    auto& scroll = root.AddComponent<Engine::ScrollRect>();
    scroll.vertical = false;
    scroll.horizontal = true;

    Engine::GameObject& content = root.scene().CreateObject<Engine::RectTransform>("_ListContent", &root);
    Engine::RectTransform& rect = Kit::Rect(content);
    rect.SetAnchors({0, 0}, {0, 1});
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    scroll.SetContent(&rect);

    auto& row = content.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = Theme::Gap;
    // Room for the ring of a selected chip at both ends.
    row.padding = {10, 10, 0, 0};
    row.childAlignment = Engine::ChildAlignment::MiddleLeft;
    row.childControlWidth = true;
    row.childForceExpandWidth = false;
    row.childControlHeight = false;
    row.childForceExpandHeight = false;
    content.AddComponent<Engine::ContentSizeFitter>().horizontalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    view._ListContent = &rect;
    Kit::AddScrollIndicator(scroll, Theme::Hex(0xC89B6A, 0.8f)).inset = 4;
}

} // namespace Verdalune::Templates
