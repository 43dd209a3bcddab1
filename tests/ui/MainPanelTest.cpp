#include "../support/StaticEvents.h"
#include "../support/GameFixture.h"
#include "content/ForestDefinition.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "features/summary/SummaryController.h"
#include "model/Extensions.h"
#include "reset/Reset.h"
#include "ui/BuyCountButton.h"
#include "ui/FilterPanelView.h"
#include "ui/LocationButton.h"
#include "ui/LocationsToggler.h"
#include "features/knowledge/WispKnowledgeList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Verdalune;
using R = Model::ForestResources;
using Model::Panels;
using Testing::MainScreen;

namespace {

// A main panel of a later feature, counting how it is switched.
struct StandInPanel : Engine::Component, IPanelToggle {
    int opened = 0, closed = 0;
    void Open() override { ++opened; }
    void Close() override { ++closed; }
};

// Joins the main panel before the location row is first shown, as a panel built with it would.
StandInPanel& AddPanel(MainScreen& game, Panels location) {
    Engine::GameObject& object = game.game.app.ActiveScene()->CreateObject<Engine::RectTransform>(
        "StandIn" + Utils::Extensions::Readable(location), &game.Main().gameObject());
    auto& panel = object.AddComponent<StandInPanel>();
    game.Main().allPanels[location] = &panel;
    return panel;
}

std::vector<std::string> Buttons(MainScreen& game) {
    std::vector<std::string> names;
    for (UI::LocationButton* b : game.Main().Locations().Buttons()) names.push_back(b->gameObject().name());
    return names;
}

bool Selected(MainScreen& game, const std::string& button) {
    return game.Get<UI::LocationButton>(button)._Selection->color().a == 1;
}

Engine::CanvasGroup& ListGroup(MainScreen& game) { return *game.List()._CanvasGroup; }

// Counts of the static events the main screen listens to.
struct Listeners {
    std::size_t balance = Core::GameHandler::OnUpdateBalance.ListenerCount();
    std::size_t unlocked = Core::GameHandler::OnGeneratorUnlocked.ListenerCount();
    std::size_t location = Core::GameHandler::OnLocationChange.ListenerCount();
    std::size_t buyCount = Core::GameHandler::OnBuyCountChange.ListenerCount();
    std::size_t loaded = Core::PersistData::OnloadDataComplete.ListenerCount();
    std::size_t reset = Core::PersistData::OnResetCompleted.ListenerCount();
    std::size_t knowledge = Core::PersistData::OnKnowledgeReqMet.ListenerCount();
};

} // namespace

TEST(MainPanel, TakesItsElementsUnderItselfAndShowsTheForestFirst) {
    {
        MainScreen game;
        Engine::GameObject& main = game.Main().gameObject();
        EXPECT_EQ(main.Path(), "Canvas/Root/MainPanelController");
        std::vector<std::string> children;
        for (std::size_t i = 0; i < main.childCount(); ++i) children.push_back(main.GetChild(i).name());
        // The forest's name in the top bar first, then what it took under itself, in order.
        EXPECT_EQ(children, (std::vector<std::string>{"ForestName", "GeneratorsListView", "FilterPanelView",
                                                      "WispKnowledgeList",
                                                      "SummaryController", "ForestHealthController", "TravelPanel",
                                                      "LocationsToggler", "BuyCountButton", "AlbumButton",
                                                      "SettingsButton"}));
        EXPECT_FALSE(game.Find("MainPanelController/ForestHealthController")) << "it starts hidden";
        EXPECT_EQ(game.Main().allPanels.size(), 5u);
        EXPECT_EQ(game.Main().GetPanelToggle(Panels::Forest), &game.List());
        EXPECT_NE(game.Main().GetPanelToggle(Panels::Wisps), nullptr);
        EXPECT_EQ(game.Main().GetPanelToggle(Panels::Summary), &game.game.Get<UI::SummaryController>());
        EXPECT_FALSE(game.game.Get<UI::SummaryController>().gameObject().activeSelf());
        EXPECT_EQ(game.Main().CurrentPanel(), std::nullopt);
        const Listeners before;

        game.screen.Frames(1);
        EXPECT_EQ(Buttons(game), (std::vector<std::string>{"LocationButton_Forest", "LocationButton_Wisps",
                                                           "LocationButton_Summary", "LocationButton_ForestHealth",
                                                           "LocationButton_Travel"}));
        EXPECT_FALSE(game.Shows("LocationButton_Wisps")) << "hidden until its wisp";
        EXPECT_FALSE(game.Shows("LocationButton_Travel")) << "hidden until its panel unlocks";
        EXPECT_TRUE(Selected(game, "LocationButton_Forest"));
        EXPECT_EQ(game.Main().CurrentPanel(), Panels::Forest);
        EXPECT_EQ(ListGroup(game).alpha(), 1);
        EXPECT_TRUE(ListGroup(game).blocksRaycasts());
        EXPECT_TRUE(game.Shows("WaterGenerator/HintPopUp"));
        EXPECT_NE(game.Get<Engine::Image>("LocationButton_Forest/_Icon").sprite(), nullptr);

        // What the first showing subscribed: the Water row to balances and the buy
        // count, the five buttons to panel switches and resets (and to balances and
        // unlocks until they find themselves available: the Forest button at once),
        // the Wisps button to the knowledge reports, and each knowledge card not
        // bought to balances. The list (to unlocks) and the resources panel (to
        // resets) listen from their injection, before it.
        const Listeners after;
        const std::size_t cards = game.game.Get<UI::WispKnowledgeList>().Panels().size();
        EXPECT_GT(cards, 0u);
        EXPECT_EQ(after.unlocked - before.unlocked, 4u);
        EXPECT_EQ(after.balance - before.balance, 5u + cards);
        EXPECT_EQ(after.buyCount - before.buyCount, 1u);
        EXPECT_EQ(after.location - before.location, 5u);
        EXPECT_EQ(after.reset - before.reset, 5u);
        EXPECT_EQ(after.knowledge - before.knowledge, 1u);
        game.game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}

TEST(MainPanel, ItsResetHandlerStaysSingleAcrossDisableAndEnable) {
    MainScreen game;
    game.screen.Frames(1);
    const Listeners shown;
    Engine::GameObject& main = game.Main().gameObject();
    for (int i = 0; i < 2; ++i) {
        main.SetActive(false);
        const Listeners hidden;
        // The generator list's and the buttons' stay for good; the wisp list's go while it is hidden.
        EXPECT_EQ(hidden.reset, shown.reset - 2);
        EXPECT_EQ(hidden.loaded, shown.loaded - 1);
        EXPECT_EQ(hidden.unlocked, shown.unlocked);
        EXPECT_EQ(hidden.location, shown.location);
        EXPECT_EQ(hidden.balance, shown.balance - 5); // the Water row and the four travel rows
        main.SetActive(true);
        const Listeners again;
        EXPECT_EQ(again.reset, shown.reset);
        EXPECT_EQ(again.balance, shown.balance);
    }
    // Still once: a reset rebuilds the filters (which show the Forest panel) and shows it, twice, not four times.
    int forest = 0;
    const Engine::Subscription count = Core::GameHandler::OnLocationChange.Subscribe([&](Panels p) {
        forest += p == Panels::Forest;
    });
    Core::Reset::Confirm(game.Handler(), Core::ForestDefinition::GetForestModelFromType(Model::ForestType::Regular));
    EXPECT_EQ(forest, 2);
}

// A location button shows at 1 of its resource, not at 0.999, stays once seen
// (also at 0), and hides again after a reset until its condition holds anew.
TEST(MainPanel, ALocationButtonShowsAtOneOfItsResourceAndStaysOnceSeen) {
    {
        MainScreen game;
        const std::pair<Panels, R> locations[] = {{Panels::Wisps, R::Wisps},
                                                  {Panels::Summary, R::Ants},
                                                  {Panels::ForestHealth, R::MovingRoots},
                                                  {Panels::Travel, R::ResetKnowledge}};
        // Added out of order: the row keeps its own.
        for (int i = 3; i >= 0; --i) AddPanel(game, locations[i].first);
        game.screen.Frames(1);
        EXPECT_EQ(Buttons(game), (std::vector<std::string>{"LocationButton_Forest", "LocationButton_Wisps",
                                                           "LocationButton_Summary", "LocationButton_ForestHealth",
                                                           "LocationButton_Travel"}));
        const std::size_t waiting = Core::GameHandler::OnUpdateBalance.ListenerCount();
        const auto check = [&](R resource, double amount) {
            game.Data().Resources.Set(resource, amount);
            game.Handler().UpdateBalances(resource);
        };
        for (const auto& [panel, resource] : locations) {
            const std::string button = "LocationButton_" + Utils::Extensions::Readable(panel);
            SCOPED_TRACE(button);
            EXPECT_FALSE(game.Shows(button));
            check(resource, 0.999);
            EXPECT_FALSE(game.Shows(button));
            EXPECT_FALSE(game.Data().SeenPanels.GetOr(panel, false));
            check(resource, 1);
            EXPECT_TRUE(game.Shows(button));
            EXPECT_TRUE(game.Data().SeenPanels.GetOr(panel, false));
            check(resource, 0);
            EXPECT_TRUE(game.Shows(button));
        }
        // Available, they stopped listening to balances and unlocks.
        EXPECT_EQ(Core::GameHandler::OnUpdateBalance.ListenerCount(), waiting - 4);

        Core::Reset::Confirm(game.Handler(), Core::ForestDefinition::GetForestModelFromType(Model::ForestType::Regular));
        EXPECT_EQ(Core::GameHandler::OnUpdateBalance.ListenerCount(), waiting);
        for (const auto& location : locations)
            EXPECT_FALSE(game.Shows("LocationButton_" + Utils::Extensions::Readable(location.first)));
        EXPECT_TRUE(game.Shows("LocationButton_Forest"));
        check(R::Ants, 1);
        EXPECT_TRUE(game.Shows("LocationButton_Summary"));
        game.game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}

TEST(MainPanel, ALocationButtonSwitchesPanelsAndItsOwnClosesAndReopens) {
    MainScreen game;
    StandInPanel& wisps = AddPanel(game, Panels::Wisps);
    game.Data().Resources.Set(R::Wisps, 1);
    game.screen.Frames(1);
    std::vector<Panels> shown;
    const Engine::Subscription changes =
        Core::GameHandler::OnLocationChange.Subscribe([&](Panels p) { shown.push_back(p); });

    ASSERT_TRUE(game.Tap("LocationButton_Wisps"));
    EXPECT_EQ(wisps.opened, 1);
    EXPECT_EQ(ListGroup(game).alpha(), 0);
    EXPECT_FALSE(ListGroup(game).blocksRaycasts());
    EXPECT_TRUE(Selected(game, "LocationButton_Wisps"));
    EXPECT_FALSE(Selected(game, "LocationButton_Forest"));
    // The list put away takes no taps.
    EXPECT_FALSE(Engine::Canvas::FindTapPoint(*game.Find("WaterGenerator/actionButton")).has_value());

    ASSERT_TRUE(game.Tap("LocationButton_Wisps"));
    EXPECT_EQ(wisps.closed, 1);
    EXPECT_EQ(wisps.opened, 2);
    EXPECT_EQ(shown, (std::vector<Panels>{Panels::Wisps, Panels::Wisps}));

    // The filters act on the Forest panel only and are not there to tap elsewhere; applying one
    // shows the Forest panel.
    EXPECT_FALSE(Engine::Canvas::FindTapPoint(*game.Find("FilterPanelView/_ListContent/Action")).has_value());
    EXPECT_FALSE(Engine::Canvas::FindTapPoint(*game.Find("BuyCountButton")).has_value());
    game.game.Get<UI::FilterPanelView>().FilterPanel(Model::Category::Action);
    game.screen.Frame();
    EXPECT_EQ(wisps.closed, 2);
    EXPECT_EQ(ListGroup(game).alpha(), 1);
    EXPECT_TRUE(Selected(game, "LocationButton_Forest"));
    EXPECT_EQ(shown.back(), Panels::Forest);
    EXPECT_EQ(game.Main().CurrentPanel(), Panels::Forest);
}

TEST(MainPanel, TheWispsButtonPulsesWhenKnowledgeIsReadyUntilPressed) {
    MainScreen game;
    StandInPanel& wisps = AddPanel(game, Panels::Wisps);
    game.Data().Resources.Set(R::Wisps, 1);
    game.screen.Frames(1);
    auto& button = game.Get<UI::LocationButton>("LocationButton_Wisps");
    Engine::Image& icon = *button._Icon;
    // One hint at a time: the first start's (on the Water row) put away first.
    Engine::Component::DestroyImmediate(*game.Find("WaterGenerator/HintPopUp"));

    Core::PersistData::OnKnowledgeReqMet.Invoke(4);
    EXPECT_TRUE(button.Highlighting());
    EXPECT_TRUE(game.Shows("LocationButton_Wisps/HintPopUp"));
    EXPECT_EQ(game.game.app.Settings().GetInt("NewLocation"), 1);
    game.screen.Seconds(0.6);
    EXPECT_NEAR(icon.transform().LocalScale().x, UI::LocationButton::HighlightScale, 0.02);
    EXPECT_NEAR(icon.color().g, UI::LocationButton::HighlightColor.g, 0.02);
    game.screen.Seconds(0.6);
    EXPECT_NEAR(icon.transform().LocalScale().x, 1, 0.02);
    EXPECT_NEAR(icon.color().g, 1, 0.02);
    game.screen.Seconds(0.6); // and round again
    EXPECT_NEAR(icon.transform().LocalScale().x, UI::LocationButton::HighlightScale, 0.02);

    // Again while it pulses: nothing new, no second hint.
    game.screen.Seconds(0.3);
    Core::PersistData::OnKnowledgeReqMet.Invoke(5);
    EXPECT_EQ(game.Find("LocationButton_Wisps")->childCount(), 3u); // _Selection, _Icon, the hint
    game.screen.Seconds(4.1);
    EXPECT_FALSE(game.Shows("LocationButton_Wisps/HintPopUp"));
    EXPECT_TRUE(button.Highlighting());

    ASSERT_TRUE(game.Tap("LocationButton_Wisps"));
    EXPECT_EQ(wisps.opened, 1);
    EXPECT_FALSE(button.Highlighting());
    EXPECT_EQ(icon.transform().LocalScale(), (Engine::Vector2{1, 1}));
    EXPECT_EQ(icon.color(), (Engine::Color{1, 1, 1, 1}));
    // A later one pulses again, without the hint (once per install).
    Core::PersistData::OnKnowledgeReqMet.Invoke(6);
    EXPECT_TRUE(button.Highlighting());
    EXPECT_FALSE(game.Shows("LocationButton_Wisps/HintPopUp"));
}
