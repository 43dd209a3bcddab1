#include "../support/Picture.h"
#include "../support/Screen.h"
#include "../support/TestGame.h"
#include "economy/GameHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "model/IdleIncomeModel.h"
#include "persistence/PersistData.h"
#include "templates/Kit.h"
#include "templates/ScreenLayout.h"
#include "templates/Theme.h"
#include "ui/PopUpController.h"
#include "ui/ResourcesPanel.h"

#include <gtest/gtest.h>

using namespace Verdalune;
using Model::ForestResources;
using R = Model::ForestResources;
namespace Theme = Templates::Theme;
using Testing::At;
using Testing::Distance;
using Testing::Keep;

namespace {

// Boots in its constructor, so declare it before the Screen, which then finds a running game.
struct Look {
    Testing::TestGame game{Testing::TestClockStart(), App::RendererKind::Headless};
    Look() {
        game.Boot();
    }
    // Time runs first, so the picture shows the state at the end of the wait.
    Engine::Bitmap After(Testing::Screen& screen, double seconds) {
        screen.Seconds(seconds);
        return screen.Picture();
    }
};

// A forest some hours in: fifteen balances, from fractions to millions.
const std::pair<ForestResources, double> MidGame[] = {
    {R::Root, 42},      {R::Bark, 1280},     {R::Leaf, 96.5},           {R::Branch, 12},
    {R::Energy, 3.4e6}, {R::FruitBranch, 3}, {R::Fruit, 250},           {R::Resin, 0.75},
    {R::Ants, 9},       {R::Wisps, 2},       {R::ForestEssence, 1.2e9}, {R::Soil, 18000},
    {R::Cone, 31},      {R::Seed, 640},
};

} // namespace

// The top of the main screen at 540 x 960: the settings button, the forest's name,
// the balances with their rates and gain texts, folded (the ones needed now) and open (all).
TEST(TopOfScreenLook, TheBalancesSitInAParchmentCardUnderTheTopBar) {
    Look look;
    Testing::Screen screen(look.game);
    const Engine::Bitmap first = look.After(screen, 0.5);
    Keep(first, "top_first_start.png");
    // The card below the top bar, its water slot a dark well.
    EXPECT_LT(Distance(At(first, 1010, Theme::ResourcesPanel.top + 20), Theme::Parchment), 24);
    const Engine::Rect water =
        Templates::Kit::Rect(
            *screen.Find("Canvas/Root/ResourcesPanel/Card/FoldButton/_ListContent/Content/ResourceSlot_Water"))
            .WorldRect();
    EXPECT_LT(Distance(At(first, water.x + water.width - 20, 1920 - water.center().y), Theme::Hex(0x2A4430)),
              40);

    Core::GameHandler& economy = look.game.Get<Core::GameHandler>();
    for (const auto& [resource, amount] : MidGame)
        economy.AddToBalance(Model::ResourceModel{resource, amount});
    economy.AddToBalance(Model::ResourceModel{R::Water, 1.25e6});
    const Engine::Bitmap busy = look.After(screen, 0.4);
    Keep(busy, "top_mid_game.png");
    screen.Seconds(2); // the first gains have faded
    economy.AddToBalance(Model::ResourceModel{R::Bark, -80});
    economy.AddToBalance(Model::ResourceModel{R::Water, 5000});
    Keep(look.After(screen, 0.5), "top_mid_game_loss.png");

    // Folded, the card holds two rows; where the third would be, the story card's strip begins.
    const float folded = Templates::ResourcesCardHeight(15, false);
    EXPECT_EQ(folded, Theme::ResourcesHeight);
    EXPECT_LT(Distance(At(busy, 1010, Theme::ResourcesPanel.top + folded - 14), Theme::ParchmentLow), 32);
    look.game.Get<UI::ResourcesPanel>().ToggleResourcePanel();
    const Engine::Bitmap open = look.After(screen, 0.1);
    Keep(open, "top_open.png");
    // Open, every balance: eight rows of two, the card's parchment far below the folded card's foot.
    const float all = Templates::ResourcesCardHeight(15, true);
    EXPECT_GT(all, folded + 300);
    EXPECT_LT(Distance(At(open, 1010, Theme::ResourcesPanel.top + all - 14), Theme::ParchmentLow), 32);
    const auto& slots = look.game.Get<UI::ResourcesPanel>().slotList;
    for (const auto& [resource, slot] : slots)
        EXPECT_TRUE(Engine::Canvas::VisibleArea(slot->gameObject()).has_value()) << slot->gameObject().name();
}

TEST(TopOfScreenLook, TheSettingsWindowAndTheOfflineIncomeWindowAreCardsOnADimmedScreen) {
    Look look;
    Testing::Screen screen(look.game);
    UI::PopUpController& popUps = look.game.Get<UI::PopUpController>();
    popUps.ShowWindow(UI::PopUpWindows::Settings);
    const Engine::Bitmap settings = look.After(screen, 0.5);
    Keep(settings, "settings_window.png");
    EXPECT_LT(Distance(At(settings, 540, 1140), Theme::ParchmentLow), 32);
    // Closed before the next window opens, so that the second picture shows one card alone.
    popUps.CloseTopWindow();

    IdleIncomeModel offer;
    offer.IdleTime = 7200;
    const std::pair<ForestResources, double> incomes[] = {
        {R::Water, 1.25e6}, {R::Root, 342}, {R::Bark, 88.5}, {R::Leaf, 12000},
        {R::Energy, 3e9},   {R::Seed, 17},  {R::Soil, 4.5e4}};
    // The offer has to be filled before ShowWindow, which receives it along with the window to
    // open.
    for (const auto& [resource, amount] : incomes)
        offer.Incomes.Set(resource, amount);
    popUps.ShowWindow(UI::PopUpWindows::IdleIncome, offer);
    const Engine::Bitmap idle = look.After(screen, 0.5);
    Keep(idle, "idle_income_window.png");
    EXPECT_LT(Distance(At(idle, 540, 500), Theme::Parchment), 32);
}
