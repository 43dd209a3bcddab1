#include "reset/Reset.h"
#include "ui/ResourcesPanel.h"

#include "../support/Screen.h"
#include "../support/StaticEvents.h"
#include "../support/TestGame.h"
#include "content/ForestDefinition.h"
#include "economy/GameHandler.h"
#include "engine/core/Log.h"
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
        ResourceSlot* const* slot = panel->slotList.Find(resource);
        return slot ? *slot : nullptr;
    }
    void Add(ForestResources resource, double amount) {
        economy->AddToBalance(Model::ResourceModel{resource, amount});
    }
};

// The gain texts a slot shows now (used ones stay under it, faded out).
std::vector<Engine::Text*> Gains(const ResourceSlot& slot) {
    std::vector<Engine::Text*> shown;
    for (std::size_t i = 0; i < slot.gameObject().childCount(); ++i) {
        Engine::GameObject& child = slot.gameObject().GetChild(i);
        auto* text = child.GetComponent<Engine::Text>();
        if (child.name() == "GainHint" && child.activeSelf() && text && text->alpha() > 0)
            shown.push_back(text);
    }
    return shown;
}

std::string Shown(const Engine::Text& text) {
    return Engine::StripRichText(text.text());
}

} // namespace

TEST(ResourcesPanel, AChangeOfAHundredthOrMoreFloatsATextBesideTheAmountASmallerOneOnlyUpdatesIt) {
    Panel p;
    ResourceSlot* water = p.Slot(R::Water);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->gameObject().name(), "ResourceSlot_Water");
    EXPECT_EQ(water->resourceText->text(),
              Utils::ResourceTools::IconAmountFormatted(R::Water, 5, 120, 110, "#FFFFFF", " "));
    ASSERT_EQ(Gains(*water).size(), 1u); // a new slot shows its whole balance as a gain
    EXPECT_EQ(Shown(*Gains(*water)[0]), "+5");

    p.Add(R::Water, 0.005);
    EXPECT_EQ(water->resourceText->text(),
              Utils::ResourceTools::IconAmountFormatted(R::Water, 5.005, 120, 110, "#FFFFFF", " "));
    EXPECT_EQ(water->currentAmount, 5.005);
    EXPECT_EQ(Gains(*water).size(), 1u);

    p.Add(R::Seed, 0.01);
    ResourceSlot* seed = p.Slot(R::Seed);
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->gameObject().parent(), &p.panel->_ListContent->content()->gameObject());
    ASSERT_EQ(Gains(*seed).size(), 1u);
    EXPECT_EQ(Shown(*Gains(*seed)[0]), "+0.01");
}

// In pictures, so the amount has a width: a gain slides in to the end of the
// amount, a loss slides away from it in red; both fade in their second second.
TEST(ResourcesPanel, AGainSlidesInWhiteALossSlidesOutRedAndBothFadeAfterASecond) {
    struct Case {
        double change;
        Engine::Color color;
        float startOffset, endOffset;
        const char* text;
    };
    const Case cases[] = {{+7, {1, 1, 1, 1}, 100, 0, "+7"}, {-3, {1, 0, 0, 1}, 0, 100, "-3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Panel p(App::RendererKind::Headless);
        Testing::Screen screen(p.game);
        p.Add(R::Root, 10);
        ResourceSlot& root = *p.Slot(R::Root);
        Engine::Text& opening = *Gains(root).at(0);
        screen.Seconds(3);
        // A new slot takes its place in the list before its first gain text is placed beside it.
        EXPECT_NEAR(opening.transform().Position().x,
                    root.transform().Position().x + root.resourceText->RenderedWidth(), 0.01);
        p.Add(R::Root, c.change);
        std::vector<Engine::Text*> gains = Gains(root);
        ASSERT_EQ(gains.size(), 1u);
        Engine::Text& gain = *gains[0];
        EXPECT_EQ(Shown(gain), c.text);
        EXPECT_EQ(gain.color(), c.color);
        const Engine::Vector2 slot = root.transform().Position();
        const float closePosition = slot.x + root.resourceText->RenderedWidth();
        EXPECT_GT(root.resourceText->RenderedWidth(), 40);
        EXPECT_FLOAT_EQ(gain.transform().Position().x, closePosition + c.startOffset);
        EXPECT_FLOAT_EQ(gain.transform().Position().y, slot.y);

        screen.Seconds(0.9);
        EXPECT_EQ(gain.alpha(), 1);
        screen.Seconds(0.6);
        EXPECT_GT(gain.alpha(), 0);
        EXPECT_LT(gain.alpha(), 1);
        screen.Seconds(0.6);
        EXPECT_EQ(gain.alpha(), 0);
        EXPECT_NEAR(gain.transform().Position().x, closePosition + c.endOffset, 0.01);
        EXPECT_EQ(gain.gameObject().parent(), &root.gameObject()); // it stays with the slot it served
    }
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
    economy.AddToBalance(Model::ResourceModel{R::Bark, 4});

    ResourcesPanel& panel = game.Get<ResourcesPanel>();
    for (ForestResources r : hidden)
        EXPECT_FALSE(panel.slotList.Contains(r)) << Utils::Extensions::Readable(r);
    std::vector<std::string> names;
    const Engine::GameObject& content = panel._ListContent->content()->gameObject();
    for (std::size_t i = 0; i < content.childCount(); ++i)
        names.push_back(content.GetChild(i).name());
    EXPECT_EQ(names, (std::vector<std::string>{"ResourceSlot_Water", "ResourceSlot_Bark"}));
}

TEST(ResourcesPanel, AfterACompletedResetEverySlotIsNewAndEachBalanceFloatsOnePlus) {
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
    for (const auto& [resource, amount] : {std::pair{R::Water, "+5"}, std::pair{R::Root, "+2"}}) {
        ResourceSlot* slot = p.Slot(resource);
        ASSERT_NE(slot, nullptr);
        std::vector<Engine::Text*> gains = Gains(*slot);
        ASSERT_EQ(gains.size(), 1u) << Utils::Extensions::Readable(resource);
        EXPECT_EQ(Shown(*gains[0]), amount);
    }
    // The gain texts that went with the old slots are made again: every change
    // still floats one, and the pool keeps its size.
    Engine::LogCapture log;
    UI::GainHintPool& pool = p.game.Get<UI::GainHintPool>();
    for (std::size_t i = 0; i < UI::GainHintPool::PoolSize; ++i) {
        p.Add(R::Water, 1);
        ASSERT_FALSE(Gains(*p.Slot(R::Water)).empty());
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(pool.Count(), UI::GainHintPool::PoolSize);
    // A hundred changes later every text of the pool, three of them new, is Water's.
    EXPECT_EQ(Gains(*p.Slot(R::Water)).size(), UI::GainHintPool::PoolSize);
}

TEST(ResourcesPanel, TheHundredAndFirstGainTextIsTheFirstAgainEvenWhileItStillMoves) {
    Panel p;
    Testing::Screen screen(p.game);
    ResourceSlot& water = *p.Slot(R::Water);
    ASSERT_EQ(Gains(water).size(), 1u);
    Engine::Text* first = Gains(water)[0];
    screen.Seconds(0.5); // half way through its move

    for (int i = 0; i < 99; ++i)
        p.Add(R::Water, 1);
    EXPECT_NE(Gains(water).back(), first);
    p.Add(R::Seed, 3);
    ResourceSlot& seed = *p.Slot(R::Seed);
    ASSERT_EQ(Gains(seed).size(), 1u);
    EXPECT_EQ(Gains(seed)[0], first);
    EXPECT_EQ(first->gameObject().parent(), &seed.gameObject());
    EXPECT_EQ(Shown(*first), "+3");
    EXPECT_EQ(p.game.Get<UI::GainHintPool>().Count(), UI::GainHintPool::PoolSize);

    // Its old animation gave way: it would be fading by now.
    screen.Seconds(0.9);
    EXPECT_EQ(first->alpha(), 1);
}

TEST(ResourcesPanel, TheHeaderFoldsTheListAndTurnsTheArrowOverAndBack) {
    Panel p;
    Testing::Screen screen(p.game);
    Engine::GameObject& list = p.panel->_ListContent->gameObject();
    Engine::Transform& arrow = p.panel->_Arrow->transform();
    EXPECT_TRUE(list.activeSelf());
    EXPECT_EQ(arrow.LocalScale(), (Engine::Vector2{1, -1}));
    Engine::GameObject& fold = *screen.Find("Canvas/Root/ResourcesPanel/Card/FoldButton");

    screen.Tap(fold);
    EXPECT_FALSE(list.activeSelf());
    EXPECT_EQ(arrow.LocalScale(), (Engine::Vector2{1, 1}));
    screen.Tap(fold);
    EXPECT_TRUE(list.activeSelf());
    EXPECT_EQ(arrow.LocalScale(), (Engine::Vector2{1, -1}));
}

// Balances while enabled; the reset rebuild from the first activation for good.
TEST(ResourcesPanel, ListensToBalancesWhileEnabledAndToResetsOnceForItsWholeLife) {
    {
        Panel p;
        const std::size_t balances = Core::GameHandler::OnUpdateBalance.ListenerCount();
        const std::size_t resets = Core::PersistData::OnResetCompleted.ListenerCount();
        EXPECT_GE(balances, 1u);
        EXPECT_GE(resets, 1u);

        p.panel->gameObject().SetActive(false);
        EXPECT_EQ(Core::GameHandler::OnUpdateBalance.ListenerCount(), balances - 1);
        EXPECT_EQ(Core::PersistData::OnResetCompleted.ListenerCount(), resets);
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
