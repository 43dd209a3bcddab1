// The names of the pictures that stand for resources: a mouse resting on a price
// or a balance, or a finger held on it, shows the resource's name above it.
#include "../support/GameFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/NameTip.h"
#include "ui/ResourcesPanel.h"

#include <gtest/gtest.h>

using namespace Verdalune;
using R = Model::ForestResources;

namespace {

Engine::Rect WorldRect(const Engine::GameObject& o) {
    return static_cast<const Engine::RectTransform&>(o.transform()).WorldRect();
}

struct Tips {
    Testing::MainScreen game;
    Tips() {
        game.Generator(R::Root).Unlocked = true;
        game.Data().Resources.Set(R::Leaf, 3);
        game.screen.Frames(2);
        Engine::Canvas::LayoutAll(*game.game.app.ActiveScene());
    }
    // The shared bubble: shown or not, and what it says.
    Engine::GameObject& Bubble() { return *game.game.app.ActiveScene()->Find("Canvas/NameTip"); }
    std::string Said() { return Bubble().activeSelf() ? Bubble().GetComponentInChildren<Engine::Text>()->text() : ""; }
    Engine::Vector2 Middle(std::string_view path) { return WorldRect(*game.Find(path)).center(); }
};

} // namespace

TEST(NameTip, AMouseRestingOnAPriceNamesItsResource) {
    Tips t;
    const Engine::Vector2 price = t.Middle("RootGenerator/costPanel/CostPanelSlot_Water");
    t.game.screen.Frame([&] { t.game.screen.Pointer().Move(price); });
    t.game.screen.Seconds(UI::NameTip::HoverSeconds / 2);
    EXPECT_EQ(t.Said(), "") << "not at a glance";
    t.game.screen.Seconds(UI::NameTip::HoverSeconds);
    EXPECT_EQ(t.Said(), "Water");
    // Above the price, inside the screen.
    const Engine::Rect tip = WorldRect(t.Bubble()), tag = WorldRect(*t.game.Find("RootGenerator/costPanel/CostPanelSlot_Water"));
    EXPECT_GE(tip.y, tag.y + tag.height);
    EXPECT_GE(tip.x, 0);
    EXPECT_LE(tip.x + tip.width, 1080);
    // Away from it, gone.
    t.game.screen.Frame([&] { t.game.screen.Pointer().Move({540, 60}); });
    t.game.screen.Frame();
    EXPECT_EQ(t.Said(), "");
}

TEST(NameTip, AFingerHeldOnABalanceNamesItAndPressesNothingWhenItLifts) {
    Tips t;
    UI::ResourcesPanel& panel = t.game.game.Get<UI::ResourcesPanel>();
    const Engine::Vector2 leaf = t.Middle("ResourceSlot_Leaf");
    t.game.screen.Frame([&] { t.game.screen.Pointer().Press(leaf); });
    t.game.screen.Seconds(UI::NameTip::HoldSeconds + 0.05);
    EXPECT_EQ(t.Said(), "Leaf");
    t.game.screen.Frame([&] { t.game.screen.Pointer().Release(leaf); });
    EXPECT_FALSE(panel.ShowsAll()) << "the hold asked for a name, not for the card";
    EXPECT_EQ(t.Said(), "Leaf") << "it stays a moment for the eye";
    t.game.screen.Seconds(UI::NameTip::LingerSeconds + 0.05);
    EXPECT_EQ(t.Said(), "");

    // A tap is still a tap: the card opens, and no name comes.
    t.game.screen.TapAt(leaf);
    EXPECT_TRUE(panel.ShowsAll());
    EXPECT_EQ(t.Said(), "");
}
