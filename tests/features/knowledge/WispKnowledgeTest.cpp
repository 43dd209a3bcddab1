/*
 * Plays the Wisps panel and the bonus wisp on the composed main screen. Balances set through the
 * Set helper are announced and reach the cards at once, while which cards show is decided by the
 * list's timed refresh or a direct RefreshView. Several tests instead change the data without any
 * announcement, to check that a purchase looks at the balance again and that cards follow items
 * that have been replaced. Tests ending in ExpectNoStaticListeners first let their game go out of
 * scope, since the static events outlive it.
 */
#include "../../support/StaticEvents.h"
#include "../../support/GameFixture.h"
#include "content/ForestDefinition.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/knowledge/BonusWisp.h"
#include "features/knowledge/BonusWispSchedule.h"
#include "features/knowledge/WispKnowledgeList.h"
#include "features/knowledge/WispKnowledgePanel.h"
#include "model/Consts.h"
#include "reset/Reset.h"
#include "ui/PopUpController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace Verdalune;
using R = Model::ForestResources;
using Model::GeneratorState;
using Testing::MainScreen;

namespace {

struct WispsGame : MainScreen {
    WispsGame() { screen.Frames(1); }
    // Runs before the MainScreen base is torn down, so the app quits while everything it uses
    // still exists.
    ~WispsGame() {
        game.app.Quit();
    }

    UI::WispKnowledgeList& Wisps() { return game.Get<UI::WispKnowledgeList>(); }
    // Writes and announces one resource at a time. When the first is announced, those later in the
    // list still have their old balance.
    void Set(std::initializer_list<std::pair<R, double>> balances) {
        for (auto [resource, amount] : balances) {
            Data().Resources.Set(resource, amount);
            Handler().UpdateBalances(resource);
        }
    }
    // Ids of the active cards only, in the order of the panels; hidden cards stay in Panels() and
    // are skipped.
    std::vector<int> Shown() {
        std::vector<int> ids;
        for (UI::WispKnowledgePanel* panel : Wisps().Panels())
            if (panel->gameObject().activeSelf()) ids.push_back(panel->CurrentKnowledge().ID);
        return ids;
    }
    bool EmptyInfoShown() { return Wisps()._EmptyWispInfo->gameObject().activeSelf(); }
    // Looks up by item id, not by position, and finds hidden cards too. The exception ends the
    // test when the forest has no such item.
    UI::WispKnowledgePanel& Panel(int id) {
        for (UI::WispKnowledgePanel* panel : Wisps().Panels())
            if (panel->CurrentKnowledge().ID == id) return *panel;
        throw std::runtime_error("no panel for item " + std::to_string(id));
    }
    // Scrolls the cards up, as a finger would, until the object can be tapped, and taps it.
    bool TapCard(std::string_view path) {
        if (Reveal(path, "WispKnowledgeList/WispList")) return Tap(path);
        ADD_FAILURE() << path << " cannot be reached";
        return false;
    }
    // The resource must be one of the item's prices, since the slot found is used without a check.
    Engine::Color SlotColour(int id, R resource) { return Panel(id).costSlots.Find(resource)->costText->color(); }
};

// Counts the reports of available items.
struct Reports {
    // The listener holds this object's address, so a Reports must stay where it was made. The
    // subscription is declared after the ids and is therefore destroyed first, so no report can
    // reach a vector already gone.
    Reports() { subscription = Core::PersistData::OnKnowledgeReqMet.Subscribe([this](int id) { ids.push_back(id); }); }
    std::vector<int> ids;
    Engine::Subscription subscription;
};

constexpr Engine::Color Green{0, 1, 0, 1}, White{1, 1, 1, 1};

} // namespace

TEST(WispKnowledgeList, ShowsTheItemsWhoseRequirementsTheBalancesMeet) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<R, double>> balances;
        std::vector<int> shown;
    };
    // A requirement is met at exactly its amount: 1 wisp shows items 0 and 2, and 15 add item 1,
    // while 0.999 and 14 fall just short. Item 3 needs an ant.
    const Case cases[] = {
        {"a fresh game", {}, {}},
        {"one wisp", {{R::Wisps, 1}}, {0, 2}},
        {"a little less than one", {{R::Wisps, 0.999}}, {}},
        {"fifteen wisps, as item 1 asks", {{R::Wisps, 15}}, {0, 1, 2}},
        {"one less", {{R::Wisps, 14}}, {0, 2}},
        {"an ant as well", {{R::Wisps, 1}, {R::Ants, 1}}, {0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case: an item once seen stays in the list and would spoil the next
        // case.
        WispsGame game;
        // Every Regular item and none of the other forests' has a card, in catalogue order.
        std::vector<int> regular, cards;
        // An empty RequiredForest means that the item belongs to every forest.
        for (const auto& item : game.Data().WispKnowledge)
            if (item.RequiredForest.empty() || std::ranges::count(item.RequiredForest, Model::ForestType::Regular))
                regular.push_back(item.ID);
        for (UI::WispKnowledgePanel* panel : game.Wisps().Panels()) cards.push_back(panel->CurrentKnowledge().ID);
        ASSERT_EQ(cards, regular);
        // Some items must be without a card; otherwise the equality above would say nothing about
        // the forest filter.
        ASSERT_LT(cards.size(), game.Data().WispKnowledge.size());
        game.Set(c.balances);
        // Refreshes directly instead of waiting for the timer, so no production in between can
        // change the balances.
        game.Wisps().RefreshView();
        EXPECT_EQ(game.Shown(), c.shown);
        EXPECT_EQ(game.EmptyInfoShown(), c.shown.empty());
    }
    Testing::ExpectNoStaticListeners();
}

TEST(WispKnowledgeList, ReportsAvailableItemsEveryRefreshWhileClosedAndOpeningMarksThemSeen) {
    {
        WispsGame game;
        Reports reports;
        game.Set({{R::Wisps, 1}});
        game.screen.Seconds(4.5); // three refreshes
        // Each refresh reports 0 and then 2 again; a report is not held back because it was made
        // before.
        EXPECT_EQ(reports.ids, (std::vector<int>{0, 2, 0, 2, 0, 2}));
        // Being reported does not mark an item as seen; only the opening below does.
        EXPECT_TRUE(game.Data().SeenKnowledge.Empty());

        ASSERT_TRUE(game.Tap("LocationButton_Wisps"));
        EXPECT_TRUE(game.Wisps().IsOpen());
        EXPECT_EQ(game.Wisps().gameObject().GetComponent<Engine::CanvasGroup>()->alpha(), 1);
        EXPECT_EQ((std::vector<int>{game.Data().SeenKnowledge.begin(), game.Data().SeenKnowledge.end()}),
                  (std::vector<int>{0, 2}));

        // Open: an item that becomes available shows, unreported and unseen.
        reports.ids.clear();
        game.Set({{R::Ants, 1}});
        // Two refreshes pass with the list open: item 3 appears, but only the act of opening marks
        // items, so it stays out of SeenKnowledge.
        game.screen.Seconds(3);
        EXPECT_TRUE(std::ranges::count(game.Shown(), 3));
        EXPECT_TRUE(reports.ids.empty());
        EXPECT_FALSE(game.Data().SeenKnowledge.Contains(3));

        // Seen items stay once their requirement is gone; the unseen ones go (the ant dug some soil).
        game.Set({{R::Wisps, 0}, {R::Ants, 0}, {R::Soil, 0}});
        // One refresh. Items 0 and 2 were marked when the list opened and stay, while item 3 has
        // no such mark and disappears with its ant.
        game.screen.Seconds(1.5);
        EXPECT_EQ(game.Shown(), (std::vector<int>{0, 2}));
    }
    Testing::ExpectNoStaticListeners();
}

TEST(WispKnowledgeList, TheToggleShowsTheBoughtItemsAndBack) {
    WispsGame game;
    game.Set({{R::Wisps, 1}});
    game.screen.Seconds(UI::WispKnowledgeList::RefreshSeconds);
    ASSERT_TRUE(game.Tap("LocationButton_Wisps"));
    ASSERT_TRUE(game.Tap("WispKnowledgeList/Header/ShowUnlockedButton"));
    // The two labels differ only at their end: "Show Unlocks" stands while the bought items are
    // shown, "Show Unlocked" while the available ones are.
    EXPECT_EQ(game.Wisps()._BtnText->text(), "Show Unlocks");
    EXPECT_TRUE(game.Wisps().ShowUnlocked);
    // Nothing has been bought yet, so this view is empty, and still the notice for an empty list
    // stays hidden.
    EXPECT_EQ(game.Shown(), std::vector<int>{});
    EXPECT_FALSE(game.EmptyInfoShown()); // never in the bought view
    ASSERT_TRUE(game.Tap("WispKnowledgeList/Header/ShowUnlockedButton"));
    EXPECT_EQ(game.Wisps()._BtnText->text(), "Show Unlocked");
    EXPECT_EQ(game.Shown(), (std::vector<int>{0, 2}));
}

TEST(WispKnowledgePanel, PricesTurnGreenWhenCoveredAndEachCardKeepsItsOwn) {
    WispsGame game;
    // Items 0 and 2 both cost Forest Essence: 100 and 500.
    game.Set({{R::Wisps, 1}, {R::ForestEssence, 100}});
    EXPECT_EQ(game.SlotColour(0, R::ForestEssence), Green); // exactly the balance
    EXPECT_EQ(game.SlotColour(2, R::ForestEssence), White);
    // No refresh is needed for this: the announcements made by Set update colours, states and
    // buttons at once.
    EXPECT_EQ(game.Panel(0).CurrentKnowledge().State, GeneratorState::CanBuy);
    EXPECT_EQ(game.Panel(2).CurrentKnowledge().State, GeneratorState::Default);
    EXPECT_TRUE(game.Panel(0).actionButton->interactable());
    EXPECT_FALSE(game.Panel(2).actionButton->interactable());
    EXPECT_EQ(game.Panel(0).backgroundImage->color(), Core::Consts::CanBuyColor);
    EXPECT_EQ(game.Panel(2).backgroundImage->color(), Core::Consts::DefaultColor);

    // 99.5 against a price of 100: the balance is compared as it is, not rounded up, and a card
    // that could be bought goes back to Default.
    game.Set({{R::ForestEssence, 99.5}});
    EXPECT_EQ(game.SlotColour(0, R::ForestEssence), White);
    EXPECT_EQ(game.Panel(0).CurrentKnowledge().State, GeneratorState::Default);
    EXPECT_FALSE(game.Panel(0).actionButton->interactable());
    // Item 2 also wants 100 wisps: one price covered is not enough.
    game.Set({{R::ForestEssence, 600}});
    // Colours are per price and the state is per item. Essence is covered with 600 of 500, but 1
    // wisp of 100 is not, so the card as a whole stays Default.
    EXPECT_EQ(game.SlotColour(2, R::ForestEssence), Green);
    EXPECT_EQ(game.SlotColour(2, R::Wisps), White);
    EXPECT_EQ(game.Panel(2).CurrentKnowledge().State, GeneratorState::Default);
}

TEST(WispKnowledgePanel, BuyingWithATapPaysUnlocksTheGeneratorAndMovesToTheBoughtView) {
    {
        WispsGame game;
        game.Set({{R::Wisps, 1}, {R::ForestEssence, 130}});
        game.screen.Seconds(UI::WispKnowledgeList::RefreshSeconds);
        ASSERT_TRUE(game.Tap("LocationButton_Wisps"));
        // Makes sure that the unlock checked below comes from the purchase and was not there
        // before.
        ASSERT_FALSE(game.Generator(R::RootCore).Unlocked);
        ASSERT_TRUE(game.Tap("WispKnowledgePanel_0/actionButton"));

        // 130 less the price of 100.
        EXPECT_DOUBLE_EQ(game.Data().Resources[R::ForestEssence], 30);
        EXPECT_TRUE(game.Data().WispKnowledge[0].Unlocked);
        // The card stays in Panels() but leaves the view of available items; the toggle below
        // brings it back among the bought ones.
        EXPECT_FALSE(game.Panel(0).gameObject().activeSelf());
        EXPECT_TRUE(game.Generator(R::RootCore).Unlocked);
        EXPECT_EQ(game.Generator(R::RootCore).State, GeneratorState::New);
        // An unlock brings the Forest panel back, with the new generator's row.
        EXPECT_EQ(game.Main().CurrentPanel(), Model::Panels::Forest);
        EXPECT_TRUE(game.Shows("RootCoreGenerator"));

        ASSERT_TRUE(game.Tap("LocationButton_Wisps"));
        ASSERT_TRUE(game.Tap("WispKnowledgeList/Header/ShowUnlockedButton"));
        EXPECT_EQ(game.Shown(), std::vector<int>{0});
        UI::WispKnowledgePanel& bought = game.Panel(0);
        EXPECT_EQ(bought.bonuseImage->sprite(), bought._WispBought);
        EXPECT_FALSE(bought.costPanel->gameObject().activeSelf());
        EXPECT_FALSE(bought.actionButton->interactable());
        // A balance change no longer reaches it.
        game.Set({{R::ForestEssence, 0}});
        // Essence at 0 would turn an unbought card back to Default; a bought one keeps its
        // picture.
        EXPECT_EQ(bought.bonuseImage->sprite(), bought._WispBought);
    }
    Testing::ExpectNoStaticListeners();
}

TEST(WispKnowledgePanel, AMultiplierTakesEffectWhenBought) {
    WispsGame game;
    // Exactly item 2's two prices, so both balances must end at 0.
    game.Set({{R::Wisps, 100}, {R::ForestEssence, 500}});
    game.screen.Seconds(UI::WispKnowledgeList::RefreshSeconds);
    ASSERT_TRUE(game.Tap("LocationButton_Wisps"));
    // The picture tells the two kinds of item apart: a plus for a multiplier, a lock for one that
    // unlocks a generator.
    EXPECT_EQ(game.Panel(2).bonuseImage->sprite(), game.Panel(2)._WispPlus);
    EXPECT_EQ(game.Panel(0).bonuseImage->sprite(), game.Panel(0)._WispLock);
    // Item 2's card may lie below the visible part of the list, so it is scrolled into reach
    // first.
    ASSERT_TRUE(game.TapCard("WispKnowledgePanel_2/actionButton"));
    EXPECT_DOUBLE_EQ(game.Data().Resources[R::Wisps], 0);
    EXPECT_DOUBLE_EQ(game.Data().Resources[R::ForestEssence], 0);
    EXPECT_DOUBLE_EQ(game.Data().TemporaryProductionUpgrades[R::Wisps], 2.0);
}

TEST(WispKnowledgePanel, ABalanceChangedUnannouncedIsNotPaidBelowZero) {
    WispsGame game;
    game.Set({{R::Wisps, 1}, {R::ForestEssence, 100}});
    game.screen.Seconds(UI::WispKnowledgeList::RefreshSeconds);
    ASSERT_TRUE(game.Tap("LocationButton_Wisps"));
    // The card still believes in 100 essence and keeps its button on, so the tap gets as far as
    // the purchase. There 40 does not cover 100: nothing is paid, and the card is brought up to
    // date.
    game.Data().Resources.Set(R::ForestEssence, 40); // no event
    ASSERT_TRUE(game.Tap("WispKnowledgePanel_0/actionButton"));
    EXPECT_DOUBLE_EQ(game.Data().Resources[R::ForestEssence], 40);
    EXPECT_FALSE(game.Data().WispKnowledge[0].Unlocked);
    EXPECT_EQ(game.SlotColour(0, R::ForestEssence), White);
    EXPECT_FALSE(game.Panel(0).actionButton->interactable());
}

TEST(WispKnowledgeList, CardsAreRebuiltFromEachLoadedStateAndAfterAMigration) {
    {
        WispsGame game;
        // Changes the data only; the card learns of it from the load event on the next line.
        game.Data().WispKnowledge[0].Unlocked = true;
        Core::PersistData::OnloadDataComplete.Invoke();
        EXPECT_FALSE(game.Wisps().Panels().front()->actionButton->interactable());
        // A state whose knowledge list is gone leaves no cards.
        game.Data().WispKnowledge.clear();
        Core::PersistData::OnloadDataComplete.Invoke();
        EXPECT_TRUE(game.Wisps().Panels().empty());
        // Checks the scene as well as the panel list, so that no card object stays behind under
        // the content.
        EXPECT_EQ(game.Find("WispKnowledgeList/WispList/_ListContent")->childCount(), 0u);

        // The forest a migration leads to brings its own items, none of them bought.
        Core::Reset::Confirm(game.Handler(), Core::ForestDefinition::GetForestModelFromType(Model::ForestType::Burning));
        std::vector<int> burning, cards;
        for (const auto& item : game.Data().WispKnowledge)
            if (item.RequiredForest.empty() || std::ranges::count(item.RequiredForest, Model::ForestType::Burning))
                burning.push_back(item.ID);
        for (UI::WispKnowledgePanel* panel : game.Wisps().Panels()) {
            cards.push_back(panel->CurrentKnowledge().ID);
            EXPECT_FALSE(panel->CurrentKnowledge().Unlocked);
        }
        EXPECT_EQ(cards, burning);
        EXPECT_EQ(game.Find("WispKnowledgeList/WispList/_ListContent")->childCount(), cards.size());
    }
    Testing::ExpectNoStaticListeners();
}

TEST(WispKnowledgeList, ItsCardsFollowAStateReplacedWhileTheGameWasAwayOrTheListDisabled) {
    // The list stops listening while the game is in the background and while it
    // is disabled; a migration or a load then replaced the items its cards held,
    // and its next look at them read freed memory (pause, a forest change, resume).
    // Card names are read, never the items: a stale card must not be touched.
    const auto cardNames = [](WispsGame& game) {
        std::vector<std::string> names;
        for (UI::WispKnowledgePanel* panel : game.Wisps().Panels()) names.push_back(panel->gameObject().name());
        return names;
    };
    // Worked out from the game's present data on every call, so after a migration it gives the
    // names for the new forest.
    const auto expectedNames = [](WispsGame& game) {
        const Model::ForestType forest = game.Data().CurrentForest->Type;
        std::vector<std::string> names;
        for (const auto& item : game.Data().WispKnowledge)
            if (item.RequiredForest.empty() || std::ranges::count(item.RequiredForest, forest))
                names.push_back("WispKnowledgePanel_" + std::to_string(item.ID));
        return names;
    };
    struct Away {
        const char* name;
        std::function<void(WispsGame&, bool)> leave; // true: away, false: back
    };
    // Each entry both leaves and returns, chosen by the flag; the loops below pair both with both
    // replacements, four games in all.
    const Away aways[] = {
        {"in the background", [](WispsGame& g, bool away) { g.game.app.SendApplicationPause(away); }},
        {"the list disabled", [](WispsGame& g, bool away) { g.Wisps().gameObject().SetActive(!away); }},
    };
    const std::pair<const char*, std::function<void(WispsGame&)>> replacements[] = {
        {"a migration",
         [](WispsGame& g) {
             Core::Reset::Confirm(g.Handler(), Core::ForestDefinition::GetForestModelFromType(Model::ForestType::Burning));
         }},
        {"a load", [](WispsGame& g) { g.Persist().Load(); }},
    };
    for (const Away& away : aways)
        for (const auto& [what, replace] : replacements) {
            SCOPED_TRACE(std::string(what) + ", " + away.name);
            {
                WispsGame game;
                game.Set({{R::Wisps, 15}});
                game.screen.Seconds(2);
                // The order is the point: the replacement happens while the list hears no events,
                // so it has to notice the new items on its return.
                away.leave(game, true);
                replace(game);
                away.leave(game, false);
                // Checked before any frame has run: coming back must itself rebuild the cards,
                // without waiting for a refresh.
                EXPECT_EQ(cardNames(game), expectedNames(game));
                game.Set({{R::Wisps, 20}, {R::Ants, 3}});
                game.screen.Seconds(3); // the list looks at its cards again
                EXPECT_EQ(cardNames(game), expectedNames(game));
            }
            Testing::ExpectNoStaticListeners();
        }
}

TEST(WispKnowledgePanel, ABalanceChangeBetweenANewStateAndItsCardsReachesTheNewItems) {
    WispsGame game;
    game.Set({{R::Wisps, 1}});
    // A load or a migration replaces the items before the cards are rebuilt; balances
    // may change in between (a migration's boons, a story's award).
    std::vector<Model::WispKnowledgeModel> fresh = game.Data().WispKnowledge;
    // The new vector holds equal items in other storage. A card that kept the address of its old
    // item would now point at freed memory, so it has to find its item anew.
    game.Data().WispKnowledge = std::move(fresh);
    game.Set({{R::ForestEssence, 100}});
    // Item 0 costs 100 essence, so the state shows that the change reached the new element and not
    // the old one.
    EXPECT_EQ(game.Data().WispKnowledge[0].State, GeneratorState::CanBuy);
    // The other items move up by one, so position 0 now holds item 1 and a lookup by position
    // would give the first card the wrong item.
    game.Data().WispKnowledge.erase(game.Data().WispKnowledge.begin());
    game.Set({{R::ForestEssence, 10}}); // the first card's item is gone: it waits for its rebuild
    Core::PersistData::OnloadDataComplete.Invoke();
    EXPECT_EQ(game.Wisps().Panels().front()->CurrentKnowledge().ID, 1);
}

TEST(BonusWisp, WandersForFiveMinutesThenGoes) {
    WispsGame game;
    auto* wisp = dynamic_cast<Core::BonusWisp*>(game.Main().SpawnBonusWisp());
    ASSERT_NE(wisp, nullptr);
    // Turns false once the object is destroyed. From then on the plain pointer and the reference
    // to its transform must not be used.
    Engine::ObjectRef<Core::BonusWisp> alive(wisp);
    auto& rect = static_cast<Engine::RectTransform&>(wisp->transform());
    const Engine::Vector2 start = rect.anchoredPosition();
    game.screen.Seconds(10);
    ASSERT_TRUE(alive);
    const Engine::Vector2 moved = rect.anchoredPosition();
    EXPECT_NE(moved, start);
    // Whole steps of less than 30 each way, ten of them at most.
    EXPECT_LE(std::abs(moved.x - start.x), 300);
    EXPECT_LE(std::abs(moved.y - start.y), 300);
    // Five minutes are 300 s, and 10 of them have passed; the tolerance absorbs what the frames
    // add up to.
    EXPECT_NEAR(wisp->TimeOut(), 290, 0.1);
    // Brings the total to 299.9 s, still alive; the next 0.2 s cross the 300.
    game.screen.Seconds(289.9);
    EXPECT_TRUE(alive);
    game.screen.Seconds(0.2);
    EXPECT_FALSE(alive);
    // A wisp that runs out of time leaves without opening the reward window.
    EXPECT_TRUE(game.game.Get<UI::PopUpController>().OpenWindows().empty());
}

TEST(BonusWisp, ATapOpensTheRewardWindowWhoseConfirmOnlyClosesIt) {
    WispsGame game;
    game.Set({{R::Wisps, 3}});
    Engine::ObjectRef<Engine::Component> wisp(game.Main().SpawnBonusWisp());
    game.screen.Frames(1);
    const Utils::ResourceDict before = game.Data().Resources;
    ASSERT_TRUE(game.Tap("BonusWisp"));
    // The tap itself removes the wisp, before the window is confirmed.
    EXPECT_FALSE(wisp);
    auto& popUps = game.game.Get<UI::PopUpController>();
    ASSERT_EQ(popUps.OpenWindows().size(), 1u);
    EXPECT_EQ(popUps.OpenWindows()[0]->gameObject().name(), "WispRewardWindow");
    ASSERT_TRUE(game.Tap("WispRewardWindow/Card/_Confirm"));
    EXPECT_TRUE(popUps.OpenWindows().empty());
    EXPECT_EQ(game.Data().Resources, before);

    // The shortcut takes the player to the Wisps panel and closes the window.
    popUps.ShowWindow(UI::PopUpWindows::Wisp_Reward);
    ASSERT_TRUE(game.Tap("WispRewardWindow/Card/Content/wispsButton"));
    EXPECT_EQ(game.Main().CurrentPanel(), Model::Panels::Wisps);
    EXPECT_TRUE(popUps.OpenWindows().empty());
}

TEST(BonusWispSchedule, OneWispEightToTwelveMinutesAfterTheWispsArriveNeverTwo) {
    // The seconds of play before the first wisp, for one seed.
    const auto firstWisp = [](std::uint64_t seed) {
        WispsGame game;
        // Seeded after the game is built, so that random draws made during its set-up cannot shift
        // the result.
        Engine::Random::InitState(seed);
        auto& schedule = *game.Wisps().gameObject().GetComponent<Core::BonusWispSchedule>();
        // Only the schedule is advanced, not the game. Thirteen minutes are more than the longest
        // wait of twelve, so a count that ran too early would show.
        for (int minute = 0; minute < 13; ++minute) schedule.Update(60); // nothing before the Wisps unlock
        EXPECT_EQ(schedule.CurrentWisp(), nullptr);
        game.Data().SeenPanels.Set(Model::Panels::Wisps, true);
        double played = 0;
        // The cap lies above the longest wait of 720 s, so a wisp that never comes fails the check
        // below instead of looping for ever.
        while (!schedule.CurrentWisp() && played < 800) {
            schedule.Update(1);
            ++played;
        }
        EXPECT_NE(schedule.CurrentWisp(), nullptr);
        Core::BonusWisp* first = schedule.CurrentWisp();
        // Longer than any wait for a next wisp. The first one does not time out meanwhile, because
        // no frames run for it.
        for (int minute = 0; minute < 13; ++minute) schedule.Update(60);
        EXPECT_EQ(schedule.CurrentWisp(), first); // never a second while it lives
        return played;
    };
    const double a = firstWisp(7), b = firstWisp(7), c = firstWisp(8);
    EXPECT_EQ(a, b);
    for (double seconds : {a, c}) {
        EXPECT_GE(seconds, 8 * 60);
        // Time is counted in whole steps of a second, so the step that crosses the due moment may
        // end up to one second past it.
        EXPECT_LE(seconds, 12 * 60 + 1);
    }
    Testing::ExpectNoStaticListeners();
}

// The wisp first shows over the rows' buttons: one due while a finger holds the
// Water button down comes once it lifts, and the button still takes the tap.
namespace {
constexpr const char* WaterButton = "Canvas/Root/MainPanelController/GeneratorsListView/GeneratorList/"
                                    "GeneratorListContent/WaterGenerator/actionButton";

// A game whose wisp is due within the next frame.
Core::BonusWispSchedule& WispDue(WispsGame& game) {
    // The schedule has no time set until the Wisps panel counts as seen; the frame after it lets
    // it choose one.
    game.Data().SeenPanels.Set(Model::Panels::Wisps, true);
    game.screen.Frames(1);
    auto& schedule = *game.Wisps().gameObject().GetComponent<Core::BonusWispSchedule>();
    EXPECT_TRUE(schedule.SecondsToNextWisp());
    // Leaves a thousandth of a second, less than one frame: with 500 s to go it advances 499.999,
    // and the next frame brings the wisp.
    schedule.Update(schedule.SecondsToNextWisp().value_or(0) - 0.001f);
    EXPECT_EQ(schedule.CurrentWisp(), nullptr);
    Engine::Canvas::LayoutAll(*game.game.app.ActiveScene());
    return schedule;
}
} // namespace

TEST(BonusWispSchedule, AWispDueDuringAPressComesAfterTheReleaseAndTheButtonTakesTheTap) {
    // Where the wisp shows and the Water button lie both: learnt from a first game left alone.
    std::optional<Engine::Vector2> point;
    {
        WispsGame probe;
        auto& schedule = WispDue(probe);
        // This frame uses up the remaining time with no finger down, so the wisp comes at once.
        probe.screen.Frames(1);
        ASSERT_NE(schedule.CurrentWisp(), nullptr);
        Engine::Canvas::LayoutAll(*probe.game.app.ActiveScene());
        auto* wisp = dynamic_cast<Engine::RectTransform*>(&schedule.CurrentWisp()->transform());
        Engine::GameObject* button = probe.screen.Find(WaterButton);
        ASSERT_TRUE(wisp && button);
        const std::optional<Engine::Rect> area = Engine::Canvas::VisibleArea(*button);
        ASSERT_TRUE(area);
        const Engine::Rect w = wisp->WorldRect();
        // The overlap of the two rectangles runs from the larger left edge to the smaller right
        // one. Edges 100 to 300 and 250 to 350 share 250 to 300, and the press goes to the middle,
        // 275.
        const float left = std::max(area->x, w.x), right = std::min(area->x + area->width, w.x + w.width);
        const float bottom = std::max(area->y, w.y), top = std::min(area->y + area->height, w.y + w.height);
        ASSERT_TRUE(left < right && bottom < top) << "the wisp no longer shows over the Water button: press one it covers";
        point = Engine::Vector2{(left + right) / 2, (bottom + top) / 2};
        probe.game.app.Quit();
    }

    WispsGame game;
    auto& schedule = WispDue(game);
    Engine::GameObject* button = game.screen.Find(WaterButton);
    ASSERT_NE(button, nullptr);
    Engine::GameObject* under = Engine::Canvas::RaycastAll(*game.game.app.ActiveScene(), *point);
    // The topmost object may be a part of the button rather than the button itself, hence the test
    // for a child.
    ASSERT_TRUE(under && under->IsChildOf(*button)) << "the press lands on the Water button";
    const double water = game.Data().Resources.Get(R::Water);
    // The wisp falls due within this frame, but the finger is down, so it has to wait.
    game.screen.Frame([&] { game.screen.Pointer().Press(*point); });
    EXPECT_EQ(schedule.CurrentWisp(), nullptr) << "not under the finger";
    game.screen.Frame([&] { game.screen.Pointer().Release(*point); });
    ASSERT_NE(schedule.CurrentWisp(), nullptr) << "it comes once the finger lifts";
    game.screen.Frames(2);
    // Exactly one more: the tap counted once, although the wisp appeared over the button in the
    // frame of the release.
    EXPECT_EQ(game.Data().Resources.Get(R::Water), water + 1) << "the pressed button took the tap";
    // And it is where the press was: the next tap there reaches the wisp.
    Engine::Canvas::LayoutAll(*game.game.app.ActiveScene());
    // Also confirms that the point learnt in the first game holds in this one: the wisp now lies
    // on top there.
    Engine::GameObject* hit = Engine::Canvas::RaycastAll(*game.game.app.ActiveScene(), *point);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->IsChildOf(schedule.CurrentWisp()->gameObject()));
}
