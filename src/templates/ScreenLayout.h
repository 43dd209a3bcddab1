#pragma once
// Lays the main screen out top to bottom as it changes: the top bar, the
// resources card (folded, or showing every balance), the story area (a strip, or
// the open page, moving between the two), the task strip, the filter bar and
// buy-count button (on the Forest panel only: elsewhere they do nothing and give
// their room to the panel), then the panel shown down to the tab bar. The card
// and the page do not open together: opening one folds the other, so the panels
// always keep their room.

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "templates/Theme.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace Verdalune::Core {
class StoryHandler;
}
namespace Verdalune::UI {
class BuyCountButton;
class FilterPanelView;
class ForestHealthController;
class GeneratorsListView;
class MainPanelController;
class ResourcesPanel;
class SummaryController;
class TaskPanelController;
class TravelPanel;
class WispKnowledgeList;
} // namespace Verdalune::UI

namespace Verdalune::Templates {

// The resources card's height: folded, or showing `slots` balances, its rows as
// tall as the player's text size makes them, and never more than `most`.
float ResourcesCardHeight(std::size_t slots, bool allShown, float textScale = 1,
                          float most = Theme::ResourcesOpenMaximum);
// The task strip's height at the player's text size.
float TaskStripHeight(float textScale);

class ScreenLayout : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Templates.ScreenLayout";

    void Inject(Engine::Injector& in) override;
    void LateUpdate() override;
    // Places everything for the state the screen is in now.
    void Arrange();

private:
    void Put(Engine::Component* part, const Theme::Region& region);
    void Show(Engine::Component* part, bool shown);

    UI::ResourcesPanel* resources = nullptr;
    Core::StoryHandler* story = nullptr;
    UI::TaskPanelController* tasks = nullptr;
    UI::MainPanelController* main = nullptr;
    UI::FilterPanelView* filters = nullptr;
    UI::BuyCountButton* buyCount = nullptr;
    UI::GeneratorsListView* generators = nullptr;
    UI::WispKnowledgeList* wisps = nullptr;
    UI::SummaryController* summary = nullptr;
    UI::ForestHealthController* health = nullptr;
    UI::TravelPanel* travel = nullptr;

    bool resourcesWereOpen = false, storyWasOpen = false;
    std::unordered_map<const Engine::Component*, Theme::Region> placed;
};

} // namespace Verdalune::Templates
