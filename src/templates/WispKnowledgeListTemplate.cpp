#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/knowledge/BonusWispSchedule.h"
#include "features/knowledge/WispKnowledgeList.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {
constexpr float HeaderHeight = 100, ToggleWidth = 390, ToggleHeight = 84;
}

// The panel area below the toolbar: a header with the panel's name on the forest
// and the button that switches between the two views, then the cards as a
// scrolling list; a note on the forest in the list's place while nothing can
// be learned yet. The root also keeps the bonus wisps' schedule.
void BuildWispKnowledgeList(Engine::GameObject& root) {
    auto& list = root.AddComponent<UI::WispKnowledgeList>();
    Kit::Root(root, Place::Of(Theme::PanelContent));
    root.AddComponent<Engine::CanvasGroup>();
    root.AddComponent<Core::BonusWispSchedule>();
    list.ShowUnlocked = false;

    Engine::GameObject& header = Kit::Box(root, "Header", Place::Row(0, HeaderHeight, Theme::ScreenMargin,
                                                                     Theme::ScreenMargin));
    Kit::Label(header, "Title", Place::Fill(8, 0, ToggleWidth + Theme::Gap, 0), "Wisp knowledge",
               {Theme::TextHeading, Theme::Cream, true});
    Kit::LabeledButton toggle =
        Kit::LeafButton(header, "ShowUnlockedButton", Place::Right(0, ToggleWidth, ToggleHeight),
                        std::string(UI::WispKnowledgeList::ShowUnlockedLabel), Theme::GoldLook);
    toggle.caption.gameObject().SetName("_BtnText");
    toggle.caption.SetWrap(false);
    Kit::Style(toggle.caption, {Theme::TextBody, Theme::Moss, true, Theme::TextAlign::Center});
    list._BtnText = &toggle.caption;
    Kit::OnClick(toggle.button, [&list] { list.ShowUnlockedPressed(); });

    Kit::ScrollList cards = Kit::List(root, "WispList", Place::Fill(0, HeaderHeight, 0, 0), Theme::Gap,
                                      {Theme::ScreenMargin, Theme::ScreenMargin, Theme::Gap, Theme::Gap * 2});
    cards.content.gameObject().SetName("_ListContent");
    list._ListContent = &cards.content;

    // Straight on the forest, so that hiding the text hides the whole note.
    list._EmptyWispInfo = &Kit::Label(
        root, "_EmptyWispInfo",
        Place::Top(HeaderHeight + Theme::Gap * 4, Theme::ScreenWidth - 4 * Theme::ScreenMargin, 200),
        "The wisps have nothing to teach you yet.\nGather more wisps and they will share what they know.",
        {Theme::TextBody, Theme::CreamSoft, false, Theme::TextAlign::Center});
}

} // namespace Verdalune::Templates
