/*
 * Recomputes the main screen's vertical stack on each late update from the state of the injected
 * controllers. Arrange first settles whether the card or the page stays open, then moves a running
 * top edge downwards by the height of each strip and gives the panels what is left above the tab
 * bar. Put remembers the region last given to a part, so an unchanged layout writes nothing. A
 * null controller is skipped, but its strip still takes up room.
 */
#include "templates/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "features/knowledge/WispKnowledgeList.h"
#include "features/story/StoryFold.h"
#include "features/story/StoryHandler.h"
#include "features/summary/SummaryController.h"
#include "features/tasks/TaskPanelController.h"
#include "features/travel/ForestHealthController.h"
#include "features/travel/TravelPanel.h"
#include "templates/Kit.h"
#include "ui/BuyCountButton.h"
#include "ui/FilterPanelView.h"
#include "ui/GeneratorsListView.h"
#include "ui/MainPanelController.h"
#include "ui/ResourcesPanel.h"

namespace Verdalune::Templates {

void ScreenLayout::Inject(Engine::Injector& in) {
    in(resources);
    in(story);
    in(tasks);
    in(main);
    in(filters);
    in(buyCount);
    in(generators);
    in(wisps);
    in(summary);
    in(health);
    in(travel);
}

void ScreenLayout::LateUpdate() { Arrange(); }

void ScreenLayout::Put(Engine::Component* part, const Theme::Region& region) {
    if (!part) return;
    auto it = placed.find(part);
    // Only a changed region is written, so a part moved by other code stays there until its
    // computed region differs.
    if (it != placed.end() && it->second.top == region.top && it->second.height == region.height &&
        it->second.left == region.left && it->second.width == region.width)
        return;
    placed[part] = region;
    Kit::Root(part->gameObject(), Kit::Place::Of(region));
}

void ScreenLayout::Show(Engine::Component* part, bool shown) {
    if (!part) return;
    // The object stays active; raycasts and interaction go off with the alpha so an invisible bar
    // takes no taps. Without a CanvasGroup nothing changes.
    if (auto* group = part->gameObject().GetComponent<Engine::CanvasGroup>()) {
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->SetBlocksRaycasts(shown);
        group->SetInteractable(shown);
    }
}

void ScreenLayout::Arrange() {
    Core::StoryFold* fold = story ? story->gameObject().GetComponent<Core::StoryFold>() : nullptr;
    // The card and the page take turns: the one opened last stays open.
    const bool resourcesOpen = resources && resources->ShowsAll();
    const bool storyOpen = fold && fold->IsOpen();
    if (resourcesOpen && storyOpen) {
        // The page was closed on the last pass, so it is the newcomer and the card folds;
        // otherwise the card came later and the page folds.
        if (!storyWasOpen)
            resources->ToggleResourcePanel();
        else
            fold->Fold();
    }
    resourcesWereOpen = resources && resources->ShowsAll();
    // Read again after the folding above, so the next pass compares with the settled state.
    storyWasOpen = fold && fold->IsOpen();

    // The strips of words are as tall as the player's text size makes them; the panels take the rest.
    const float textScale = Kit::TextScale(gameObject());
    const float taskHeight = TaskStripHeight(textScale);
    const float storyFolded = fold ? fold->foldedHeight : Theme::StoryFoldedHeight;
    // The story counts at its folded height here, because a fully open card leaves the page
    // folded.
    const float resourcesMost = Theme::TabBar.top - Theme::TopBar.Bottom() - storyFolded - taskHeight -
                                Theme::PanelToolbarHeight - Theme::PanelMinimumHeight;
    float top = Theme::TopBar.Bottom();
    const float resourcesHeight =
        resources ? ResourcesCardHeight(resources->slotList.Count(), resources->ShowsAll(), textScale, resourcesMost)
                  : Theme::ResourcesHeight;
    Put(resources, Theme::ResourcesPanel.At(top, resourcesHeight));
    top += resourcesHeight;
    const float storyHeight = fold ? fold->CurrentHeight() : Theme::StoryFoldedHeight;
    Put(story, Theme::StoryArea.At(top, storyHeight));
    top += storyHeight;
    Put(tasks, Theme::TaskStrip.At(top, taskHeight));
    top += taskHeight;

    // With no controller or no current panel, the Forest layout applies.
    const bool forest = !main || main->CurrentPanel().value_or(Model::Panels::Forest) == Model::Panels::Forest;
    Show(filters, forest);
    Show(buyCount, forest);
    const float toolbar = forest ? Theme::PanelToolbarHeight : 0;
    // Placed even when hidden: `top` then advances by 0, and the panel starts over the invisible
    // bars.
    Put(filters, Theme::FilterBar.At(top, Theme::PanelToolbarHeight));
    constexpr float buyCountHeight = 84;
    Put(buyCount, Theme::BuyCountStrip.At(top + (Theme::PanelToolbarHeight - buyCountHeight) / 2, buyCountHeight));
    top += toolbar;

    const float bottom = Theme::TabBar.top;
    const Theme::Region panel{0, top, Theme::ScreenWidth, bottom - top};
    Put(generators, panel);
    Put(wisps, panel);
    Put(summary, panel);
    Put(health, panel);
    Put(travel, panel);
}

} // namespace Verdalune::Templates
