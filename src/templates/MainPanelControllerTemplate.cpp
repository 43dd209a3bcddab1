#include "engine/ui/Text.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ScreenLayout.h"
#include "ui/ForestNameLabel.h"
#include "ui/hint/HintLayer.h"
#include "ui/MainPanelController.h"

namespace Verdalune::Templates {

// Over the whole screen: the panels and bars it takes under itself are placed by
// the screen's layout. The hints of its rows and tabs are drawn over all of it.
// In the top bar, between the settings and album buttons, the forest's name.
void BuildMainPanelController(Engine::GameObject& root) {
    root.AddComponent<UI::MainPanelController>();
    root.AddComponent<UI::Hint::HintLayer>();
    root.AddComponent<ScreenLayout>();
    Kit::Root(root, Kit::Place::Fill());

    constexpr float side = Theme::ScreenMargin + Theme::RoundButtonSize + Theme::Gap;
    auto& forest = root.AddComponent<UI::ForestNameLabel>();
    forest.label = &Kit::Label(root, "ForestName",
                               Kit::Place::TopLeft(side, 4, Theme::ScreenWidth - 2 * side, Theme::TopBarHeight - 8),
                               "", {Theme::TextTitle, Theme::Cream, true, Theme::TextAlign::Center});
    forest.label->SetWrap(false);
    forest.label->SetMinScale(0.7f);
}

} // namespace Verdalune::Templates
