#include "reset/Reset.h"
#include "ui/ResourcesPanel.h"

#include "../support/Screen.h"
#include "../support/StaticEvents.h"
#include "../support/TestGame.h"
#include "content/ForestDefinition.h"
#include "economy/GameHandler.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "model/Extensions.h"
#include "model/ResourceTools.h"
#include "persistence/PersistData.h"
#include "ui/GainHintPool.h"
#include "ui/ResourceSlot.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Verdalune;
using Model::ForestResources;
using R = Model::ForestResources;
using Testing::TestGame;
using UI::ResourceSlot;
using UI::ResourcesPanel;

namespace {

// The composed game a frame after the panel first became active.
struct Panel {
    TestGame game;
    ResourcesPanel* panel = nullptr;
    Core::GameHandler* economy = nullptr;
    Core::PersistData* persist = nullptr;

    explicit Panel(App::RendererKind renderer = App::RendererKind::None)
        : game(Testing::TestClockStart(), renderer) {
        game.Boot();
        panel = &game.Get<ResourcesPanel>();
        economy = &game.Get<Core::GameHandler>();
        persist = &game.Get<Core::PersistData>();
        game.app.RunFixedFrame();
    }
    ResourceSlot* Slot(ForestResources resource) const {
        // Find gives a pointer to the stored slot pointer, or null when the resource has no entry.
        // Callers get a plain null in that case.
        ResourceSlot* const* slot = panel->slotList.Find(resource);
        return slot ? *slot : nullptr;
    }
    // Goes through the economy and not the panel, so a test also covers the event that links the
    // two.
    void Add(ForestResources resource, double amount) {
        economy->AddToBalance(Model::ResourceModel{resource, amount});
    }
};

// The gain texts a slot shows now (its own, in its gain room, while not faded out).
std::vector<Engine::Text*> Gains(const ResourceSlot& slot) {
    std::vector<Engine::Text*> shown;
    for (Engine::Text* text : slot.gameObject().GetComponentsInChildren<Engine::Text>())
        if (text->gameObject().name() == "GainHint" && text->alpha() > 0 && !text->text().empty())
            shown.push_back(text);
    return shown;
}

std::string Shown(const Engine::Text& text) {
    return Engine::StripRichText(text.text());
}

Engine::Rect WorldRect(const Engine::Component& c) {
    return static_cast<const Engine::RectTransform&>(c.transform()).WorldRect();
}

} // namespace

// Gains float for what play brings; what the game set itself (the first start's balance) floats none.
TEST(ResourcesPanel, AChangeOfAHundredthOrMoreFloatsAGainASmallerOneOnlyUpdatesTheAmount) {
    Panel p;
    ResourceSlot* water = p.Slot(R::Water);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->gameObject().name(), "ResourceSlot_Water");
    EXPECT_EQ(water->resourceText->text(),
              Utils::ResourceTools::IconAmountFormatted(R::Water, 5, 120, 110, "#FFFFFF", " "));
    p.game.app.RunFixedFrame();
    EXPECT_TRUE(Gains(*water).empty()) << "the first start's balance is no gain";

    p.Add(R::Water, 0.005);
    EXPECT_EQ(water->resourceText->text(),
              Utils::ResourceTools::IconAmountFormatted(R::Water, 5.005, 120, 110, "#FFFFFF", " "));
    EXPECT_EQ(water->currentAmount, 5.005);
    p.game.app.RunFixedFrame();
    EXPECT_TRUE(Gains(*water).empty());

    // A resource first held in play: its slot comes, and at the frame's end its gain.
    p.Add(R::Seed, 0.01);
    ResourceSlot* seed = p.Slot(R::Seed);
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->gameObject().parent(), &p.panel->_ListContent->content()->gameObject());
    p.game.app.RunFixedFrame();
    ASSERT_EQ(Gains(*seed).size(), 1u);
    EXPECT_EQ(Shown(*Gains(*seed)[0]), "+0.01");
}

// One gain text per slot, in its own room: what comes while it shows adds up in it; then it
// fades, and the next change starts it again. Never on the amount, never outside the slot.
TEST(ResourcesPanel, AGainTextAddsUpWhatComesThenFadesAndStartsAgain) {
    Panel p;
    Testing::Screen screen(p.game);
    screen.Frame(); // past the start, whose balances float nothing
    p.Add(R::Root, 10);
    screen.Frame();
    ResourceSlot& root = *p.Slot(R::Root);
    ASSERT_EQ(Gains(root).size(), 1u);
    Engine::Text& gain = *Gains(root)[0];
    EXPECT_EQ(Shown(gain), "+10");
    EXPECT_EQ(gain.color(), (Engine::Color{1, 1, 1, 1}));

    p.Add(R::Root, 5);
    p.Add(R::Root, -3);
    screen.Frame();
    ASSERT_EQ(Gains(root).size(), 1u);
    EXPECT_EQ(Gains(root)[0], &gain) << "the same text, adding up";
    EXPECT_EQ(Shown(gain), "+12");

    // Its room: inside the slot, clear of the amount.
    Engine::Canvas::LayoutAll(*p.game.app.ActiveScene());
    const Engine::Rect slot = WorldRect(root), room = WorldRect(*root.gainRoom), amount = WorldRect(*root.resourceText);
    EXPECT_TRUE(room.x >= slot.x && room.x + room.width <= slot.x + slot.width && room.y >= slot.y &&
                room.y + room.height <= slot.y + slot.height);
    EXPECT_TRUE(room.y + room.height <= amount.y || amount.y + amount.height <= room.y) << "a line of its own";
    EXPECT_EQ(WorldRect(gain), room);

    screen.Seconds(ResourceSlot::GainShowSeconds - 0.1);
    EXPECT_EQ(gain.alpha(), 1);
    screen.Seconds(0.3);
    EXPECT_GT(gain.alpha(), 0);
    EXPECT_LT(gain.alpha(), 1);
    screen.Seconds(ResourceSlot::GainFadeSeconds);
    EXPECT_EQ(gain.alpha(), 0);

    // Started again by a loss: red, from the loss alone.
    p.Add(R::Root, -4);
    screen.Frame();
    ASSERT_EQ(Gains(root).size(), 1u);
    EXPECT_EQ(Gains(root)[0], &gain);
    EXPECT_EQ(Shown(gain), "-4");
    EXPECT_EQ(gain.color(), (Engine::Color{1, 0, 0, 1}));

    // What comes back while it shows and leaves nothing: no "-0", the text goes; the next change
    // starts it again.
    p.Add(R::Root, 4);
    screen.Frame();
    EXPECT_TRUE(Gains(root).empty()) << Shown(gain);
    p.Add(R::Root, 2);
    screen.Frame();
    ASSERT_EQ(Gains(root).size(), 1u);
    EXPECT_EQ(Shown(gain), "+2");
}

TEST(ResourcesPanel, TheBookkeepingResourcesNeverGetASlot) {
    const ForestResources hidden[] = {R::ResetKnowledge, R::ForestCurse, R::Giant, R::None};
    TestGame game;
    game.Boot();
    // Some are stored before the panel first looks, the others change afterwards.
    Core::PersistData& persist = game.Get<Core::PersistData>();
    persist.GameData.Resources.Set(R::ResetKnowledge, 2);
    persist.GameData.Resources.Set(R::Giant, 1);
    game.app.RunFixedFrame();
    Core::GameHandler& economy = game.Get<Core::GameHandler>();
    for (ForestResources r : hidden)
        economy.AddToBalance(Model::ResourceModel{r, 4});
    // Bark proves that the panel was listening, so the hidden resources are absent by choice and
    // not because no event came through.
    economy.AddToBalance(Model::ResourceModel{R::Bark, 4});

    ResourcesPanel& panel = game.Get<ResourcesPanel>();
    for (ForestResources r : hidden)
        EXPECT_FALSE(panel.slotList.Contains(r)) << Utils::Extensions::Readable(r);
    std::vector<std::string> names;
    const Engine::GameObject& content = panel._ListContent->content()->gameObject();
    for (std::size_t i = 0; i < content.childCount(); ++i)
        names.push_back(content.GetChild(i).name());
    // Comparing the whole list, order included, also catches a slot that is in the content but not
    // in slotList.
    EXPECT_EQ(names, (std::vector<std::string>{"ResourceSlot_Water", "ResourceSlot_Bark"}));
}

// A migration sets the new forest's balances itself: new slots, no gains; then play's gains float
// as ever, one text per slot, the pool keeping its size.
TEST(ResourcesPanel, AfterACompletedResetEverySlotIsNewAndNoBalanceFloatsAGain) {
    Panel p;
    p.Add(R::Root, 12);
    p.Add(R::Bark, 3);
    std::vector<Engine::ObjectRef<ResourceSlot>> before;
    for (const auto& [resource, slot] : p.panel->slotList)
        before.emplace_back(slot);
    ASSERT_EQ(before.size(), 3u);

    // Into a new forest with two Roots kept for good: Water 5 and Root 2 are the balances then.
    p.persist->GameData.ResetUpgrades->PermanentGenerator[R::Root] = 2;
    Core::Reset::Confirm(*p.economy, Core::ForestDefinition::GetForestModelFromType(Model::ForestType::Burning));
    for (const auto& slot : before)
        EXPECT_FALSE(slot) << "an old slot is still there";
    ASSERT_EQ(p.panel->slotList.Count(), 2u);
    p.game.app.RunFixedFrame();
    p.game.app.RunFixedFrame();
    for (ForestResources resource : {R::Water, R::Root}) {
        ResourceSlot* slot = p.Slot(resource);
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(Gains(*slot).empty()) << Utils::Extensions::Readable(resource);
    }
    Engine::LogCapture log;
    UI::GainHintPool& pool = p.game.Get<UI::GainHintPool>();
    for (int i = 0; i < 150; ++i) {
        p.Add(R::Water, 1);
        p.Add(R::Root, 1);
        p.game.app.RunFixedFrame();
        ASSERT_EQ(Gains(*p.Slot(R::Water)).size(), 1u);
        ASSERT_EQ(Gains(*p.Slot(R::Root)).size(), 1u);
    }
    EXPECT_NE(Gains(*p.Slot(R::Water))[0], Gains(*p.Slot(R::Root))[0]);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(pool.Count(), UI::GainHintPool::PoolSize);
}

// A return from the background replays the time away into the balances: the window reports it, no
// gain floats for it.
TEST(ResourcesPanel, AReturnFromTheBackgroundFloatsNoGain) {
    Panel p;
    p.persist->GameData.Resources.Set(R::Root, 5);
    p.persist->GameData.FindGenerator(R::Root)->Unlocked = true;
    p.game.app.RunFixedFrame();
    const double before = p.persist->GameData.Resources.Get(R::Water);
    p.game.app.SendApplicationPause(true);
    p.game.app.DeviceClock().Advance(600);
    p.game.app.SendApplicationPause(false);
    for (int i = 0; i < 3; ++i) p.game.app.RunFixedFrame();
    EXPECT_GT(p.persist->GameData.Resources.Get(R::Water), before + 1000);
    for (const auto& [resource, slot] : p.panel->slotList)
        EXPECT_TRUE(Gains(*slot).empty()) << Utils::Extensions::Readable(resource);
}

// Folded, the balances needed now; a tap on the card shows them all (and lets the list scroll),
// another folds it; the arrow points the way it goes.
TEST(ResourcesPanel, ATapOnTheCardShowsEveryBalanceAndAnotherFoldsIt) {
    Panel p;
    Testing::Screen screen(p.game);
    for (R r : {R::Root, R::Leaf, R::Energy, R::Branch, R::Bark, R::Resin}) p.Add(r, 3);
    screen.Frame();
    Engine::Transform& arrow = p.panel->_Arrow->transform();
    EXPECT_FALSE(p.panel->ShowsAll());
    EXPECT_FALSE(p.panel->_ListContent->vertical);
    EXPECT_EQ(arrow.LocalScale(), (Engine::Vector2{1, 1}));
    const float folded = WorldRect(*p.panel).height;
    Engine::GameObject& fold = *screen.Find("Canvas/Root/ResourcesPanel/Card/FoldButton");

    screen.Tap(fold);
    EXPECT_TRUE(p.panel->ShowsAll());
    EXPECT_TRUE(p.panel->_ListContent->vertical);
    EXPECT_EQ(arrow.LocalScale(), (Engine::Vector2{1, -1}));
    screen.Frame();
    EXPECT_GT(WorldRect(*p.panel).height, folded + 50);
    for (const auto& [resource, slot] : p.panel->slotList)
        EXPECT_TRUE(Engine::Canvas::VisibleArea(slot->gameObject()).has_value()) << slot->gameObject().name();
    screen.Tap(fold);
    screen.Frame();
    EXPECT_FALSE(p.panel->ShowsAll());
    EXPECT_EQ(arrow.LocalScale(), (Engine::Vector2{1, 1}));
    EXPECT_EQ(WorldRect(*p.panel).height, folded);
}

// What the card shows first follows the panel: the prices of the newest generators and the task on
// the Forest panel, the tributes on Travel.
TEST(ResourcesPanel, TheBalancesNeededNowComeFirst) {
    Panel p;
    Model::GameData& data = p.persist->GameData;
    for (R r : {R::Root, R::Leaf, R::Branch, R::Bark}) data.FindGenerator(r)->Unlocked = true;
    for (R r : {R::Root, R::Leaf, R::Energy, R::Branch, R::Bark, R::Resin, R::Acorn, R::Oak}) p.Add(r, 3);
    data.TaskState = Model::TaskState{Model::TaskModel{7, R::Resin, 10, "Gather resin"}, 0};
    const auto first = [&p](std::size_t n) {
        p.game.app.RunFixedFrame();
        std::vector<std::string> names;
        const Engine::GameObject& content = p.panel->_ListContent->content()->gameObject();
        for (std::size_t i = 0; i < n && i < content.childCount(); ++i) names.push_back(content.GetChild(i).name());
        return names;
    };
    // The task's resource, then Bark's prices (Water, Leaf), Branch's (Energy)...
    EXPECT_EQ(first(4), (std::vector<std::string>{"ResourceSlot_Resin", "ResourceSlot_Water", "ResourceSlot_Leaf",
                                                   "ResourceSlot_Energy"}));
    Core::GameHandler::OnLocationChange.Invoke(Model::Panels::Travel);
    EXPECT_EQ(first(4), (std::vector<std::string>{"ResourceSlot_Acorn", "ResourceSlot_Oak", "ResourceSlot_Water",
                                                   "ResourceSlot_Root"}))
        << "Regular's tributes held (Forest Patch and Boar are not), then the rest in their order";
}

// Balances and the quiet after loads and resets while enabled; the reset rebuild from the first
// activation for good.
TEST(ResourcesPanel, ListensToBalancesWhileEnabledAndToResetsOnceForItsWholeLife) {
    {
        Panel p;
        const std::size_t balances = Core::GameHandler::OnUpdateBalance.ListenerCount();
        const std::size_t resets = Core::PersistData::OnResetCompleted.ListenerCount();
        EXPECT_GE(balances, 1u);
        EXPECT_GE(resets, 2u);

        p.panel->gameObject().SetActive(false);
        EXPECT_EQ(Core::GameHandler::OnUpdateBalance.ListenerCount(), balances - 1);
        EXPECT_EQ(Core::PersistData::OnResetCompleted.ListenerCount(), resets - 1) << "the rebuild stays";
        p.Add(R::Bark, 2);
        EXPECT_FALSE(p.panel->slotList.Contains(R::Bark));

        p.panel->gameObject().SetActive(true);
        p.game.app.RunFixedFrame();
        EXPECT_EQ(Core::GameHandler::OnUpdateBalance.ListenerCount(), balances);
        EXPECT_EQ(Core::PersistData::OnResetCompleted.ListenerCount(), resets);
        p.Add(R::Bark, 2);
        EXPECT_EQ(p.Slot(R::Bark)->currentAmount, 4);
        p.game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}
