// A row's buy button held down: it buys again and again, slowly at first and
// faster after a second, stops for good at a purchase it cannot pay, clicks at
// most once every 80 ms, and letting go buys nothing more.
#include "../support/GameFixture.h"
#include "economy/GameHandler.h"
#include "engine/audio/AudioSource.h"
#include "ui/GeneratorPanel.h"
#include "ui/PopUpController.h"
#include "ui/Preferences.h"
#include "ui/SoundsManager.h"

#include <gtest/gtest.h>

namespace {

using namespace Verdalune;
using Model::ForestResources;
using Testing::MainScreen;
using UI::GeneratorPanel;

struct HeldRow {
    MainScreen game;
    Engine::Vector2 point{};

    explicit HeldRow(double water) {
        game.Data().Resources.Set(ForestResources::Water, water);
        game.Generator(ForestResources::Root).Unlocked = true;
        game.screen.Frames(2);
        Engine::Canvas::LayoutAll(*game.game.app.ActiveScene());
        const auto at = Engine::Canvas::FindTapPoint(*game.Find("RootGenerator/actionButton"));
        EXPECT_TRUE(at);
        point = at.value_or(Engine::Vector2{});
    }
    double Roots() { return game.Data().Resources.Get(ForestResources::Root); }
    int Clicks() { return game.game.Get<Core::SoundsManager>().smallClick->timesStarted(); }
    Engine::Pointer& Pointer() { return Engine::Pointer::Of(*game.game.app.ActiveScene()); }
    void Press() { game.screen.Frame([&] { Pointer().Press(point); }); }
    void Release() { game.screen.Frame([&] { Pointer().Release(point); }); }
    // Held frames until `seconds` of holding have passed since the press.
    void HoldUntil(double seconds) {
        while (held_ < seconds - 1e-9) {
            game.screen.Frame();
            held_ += 1.0 / 60;
        }
    }

private:
    double held_ = 0;
};

TEST(HoldToBuy, AHeldButtonBuysSlowlyThenFasterAndLettingGoBuysNoMore) {
    HeldRow row(1e12);
    row.Press();
    row.HoldUntil(0.35);
    EXPECT_EQ(row.Roots(), 0) << "a press not yet held long buys on release, as a tap";
    row.HoldUntil(0.5);
    EXPECT_EQ(row.Roots(), 1);
    row.HoldUntil(1.0); // 0.4, 0.65, 0.9
    EXPECT_EQ(row.Roots(), 3);
    const int clicksBefore = row.Clicks();
    const double rootsBefore = row.Roots();
    row.HoldUntil(2.0); // from 1.15 on, every 0.05 s
    const double fastRoots = row.Roots() - rootsBefore;
    EXPECT_GE(fastRoots, 16);
    EXPECT_LE(fastRoots, 19);
    // At most one click every 80 ms: one for every second or third purchase.
    const int clicks = row.Clicks() - clicksBefore;
    EXPECT_GE(clicks, 8);
    EXPECT_LE(clicks, 13);
    EXPECT_LT(clicks, fastRoots);

    const double held = row.Roots();
    row.Release();
    row.game.screen.Frames(30);
    EXPECT_EQ(row.Roots(), held) << "letting go buys nothing more";

    // The next press is a tap of its own again.
    row.game.screen.TapAt(row.point);
    EXPECT_EQ(row.Roots(), held + 1);
}

TEST(HoldToBuy, AHoldStopsAtThePurchaseItCannotPayAndStaysStoppedUntilLetGo) {
    HeldRow row(60); // a few Roots' worth
    row.Press();
    row.HoldUntil(3);
    const double bought = row.Roots();
    EXPECT_GE(bought, 1);
    EXPECT_LT(row.game.Data().Resources.Get(ForestResources::Water), 60);
    // Paid for again while still held: the hold that could not pay buys nothing more.
    row.game.Data().Resources.Set(ForestResources::Water, 1e12);
    row.HoldUntil(4);
    EXPECT_EQ(row.Roots(), bought);
    row.Release();
    row.game.screen.Frames(2);
    EXPECT_EQ(row.Roots(), bought) << "nor does letting go";
    // A new hold buys again.
    row.Press();
    row.game.screen.Seconds(0.5);
    row.Release();
    EXPECT_EQ(row.Roots(), bought + 1);
}

TEST(HoldToBuy, AMaxPurchaseThatAsksFirstRepeatsNothingAndCancelledSpendsNothing) {
    HeldRow row(1e6);
    row.game.game.Get<UI::Preferences>().SetConfirmSpends(true);
    Core::GameHandler& handler = row.game.Handler();
    while (handler.BuyCount != Core::GameHandler::BuyType::Max) handler.ChangeBuyCount();
    row.game.screen.Frames(1);
    row.Press();
    row.HoldUntil(2);
    EXPECT_EQ(row.Roots(), 0) << "held, a purchase that asks first is not repeated";
    row.Release();
    UI::PopUpController& popUps = row.game.game.Get<UI::PopUpController>();
    ASSERT_EQ(popUps.OpenWindows().size(), 1u) << "letting go asks";
    EXPECT_EQ(popUps.OpenWindows().front()->gameObject().name(), "ConfirmDialog");
    EXPECT_EQ(row.Roots(), 0);
    EXPECT_TRUE(row.game.Tap("ConfirmDialog/Card/Content/cancelButton"));
    row.game.screen.Frames(2);
    EXPECT_EQ(row.Roots(), 0);
    EXPECT_TRUE(popUps.OpenWindows().empty());

    EXPECT_TRUE(row.game.Tap("RootGenerator/actionButton"));
    EXPECT_TRUE(row.game.Tap("ConfirmDialog/Card/Content/confirmButton"));
    row.game.screen.Frames(2);
    EXPECT_GT(row.Roots(), 1) << "Max bought as many as the water pays for";
    EXPECT_TRUE(popUps.OpenWindows().empty());
}

} // namespace
