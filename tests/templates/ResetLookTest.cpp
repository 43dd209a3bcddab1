/*
 * Walks a headless game through the reset view's four screens, from entry to upgrades, forest
 * choice and summary, keeping a picture of each and probing colours in it. The screens share one
 * game and one view, so the order counts: points are set before the reset starts, and the forest
 * tapped on the third screen is the one the summary picture is checked for. Layout is read from
 * world rectangles, colours from pixels of the bitmaps. Each tap is followed by two frames before
 * anything is read.
 */
#include "../support/Look.h"
#include "../support/Screen.h"
#include "../support/TestGame.h"
#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/reset/ForestPicker.h"
#include "features/reset/ResetController.h"
#include "features/reset/ResetView.h"
#include "features/reset/UpgradePicker.h"
#include "persistence/PersistData.h"
#include "templates/Theme.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace Verdalune;
namespace Theme = Templates::Theme;
using Model::ForestType;
using Testing::Distance;
using Testing::Keep;
using Testing::Named;
using Testing::Colourfulness;
// Takes world coordinates, whose y grows upward: in the checks below y 1900 is near the top of the
// 1920-high screen and y 30 near the bottom.
constexpr auto At = Testing::AtWorld;

namespace {

// The cast is unchecked, so pass only components whose transform is a RectTransform.
Engine::Rect WorldRect(Engine::Component& c) { return static_cast<Engine::RectTransform&>(c.transform()).WorldRect(); }
// Compares the laid-out text height with its box. The failure is not fatal, so one run reports
// each text that overflows.
void ExpectFits(Engine::Text& text, const std::string& what) {
    EXPECT_LE(text.RenderedHeight(), text.rectTransform().rect().height) << what << ": " << text.text();
}

} // namespace

// The migration's four screens at 540 x 960: the forest behind everything, the
// forests' pictures on their cards and in the summary, every text in its box.
TEST(ResetLook, TheJourneyLooksAsDesigned) {
    Testing::TestGame game(Testing::TestClockStart(), App::RendererKind::Headless);
    game.Boot();
    Testing::Screen screen(game);
    screen.Frame();
    auto& persist = game.Get<Core::PersistData>();
    persist.GameData.ResetPoints = 20;
    auto& controller = game.Get<Controllers::ResetController>();
    controller.ResetStarted();
    UI::Reset::ResetView& view = *controller.CurrentView();
    screen.Frames(2);
    const Engine::Bitmap entry = screen.Picture();
    Keep(entry, "reset_entry.png");
    // The forest palette over the whole screen: nothing of the game shows through.
    EXPECT_LT(Distance(At(entry, {40, 1900}), Theme::ForestTop), 40);
    EXPECT_LT(Distance(At(entry, {40, 30}), Theme::ForestBottom), 40);
    ExpectFits(*view._TimeSpentInForestText, "time");
    ExpectFits(*view._PointsAwardText, "points");

    // A permanent generator that only some forests have shows their pictures.
    Model::UpgradeModel& offers = *persist.GameData.ResetUpgrades;
    // Puts the fox offer in place before the tap that opens the upgrade screen, so the checks on
    // the first card do not depend on whatever offer was there.
    offers.CurrentGeneratorOffer = Model::UpgradeModel::GeneratorOfferFor(offers, Model::ForestResources::Fox);
    const std::size_t foxForests = Core::GeneratorsDefinition::GetForestsForRersource(Model::ForestResources::Fox).size();
    // With 0 forests the loop over the slots would check no picture at all.
    ASSERT_GT(foxForests, 0u);
    ASSERT_LT(foxForests, 8u);
    screen.Tap(Named(view.gameObject(), "UpgradeButton"));
    screen.Frames(2);
    const Engine::Bitmap upgrades = screen.Picture();
    Keep(upgrades, "reset_upgrades.png");
    UI::Reset::UpgradePicker& generator = *view.UpgradePickers().front();
    EXPECT_FALSE(generator._allText->gameObject().activeSelf());
    // Slots fill from the front: with 3 forests, slots 0 to 2 must be active and the rest hidden.
    // A hidden slot is not sampled, since it draws no picture.
    for (std::size_t i = 0; i < generator._ForestsInUpgradeList.size(); ++i) {
        Engine::Image& slot = *generator._ForestsInUpgradeList[i];
        ASSERT_EQ(slot.gameObject().activeSelf(), i < foxForests) << i;
        if (i < foxForests) {
            EXPECT_GT(Distance(At(upgrades, WorldRect(slot).center()), Theme::ParchmentInset), 30) << "a picture";
        }
    }
    for (UI::Reset::UpgradePicker* card : view.UpgradePickers()) {
        for (Engine::Text* text : {card->_Title, card->_Description, card->_Cost, card->_ResourceName})
            ExpectFits(*text, Named(card->gameObject(), "Card").Path());
    }

    screen.Tap(Named(view.gameObject(), "ForestButton"));
    screen.Frames(2);
    UI::Reset::ForestPicker& first = *view.ForestPickers().front();
    screen.Tap(first._MainButton->gameObject());
    screen.Frames(2);
    const Engine::Bitmap forests = screen.Picture();
    Keep(forests, "reset_forests.png");
    for (UI::Reset::ForestPicker* card : view.ForestPickers())
        EXPECT_GT(Colourfulness(forests, WorldRect(*card->_ForestImage).center(), 100), 12) << "a painted forest";
    // Samples 4 units above the frame's lower edge, 2 pixels at this picture size, to hit the rim
    // rather than the card inside it.
    const Engine::Rect frame = WorldRect(*first._SelectionFrame);
    EXPECT_LT(Distance(At(forests, {frame.center().x, frame.y + 4}), Theme::GoldDeep), 60) << "the gold rim";
    const Engine::Rect other = WorldRect(*view.ForestPickers()[1]->_SelectionFrame);
    EXPECT_GT(Distance(At(forests, {other.center().x, other.y + 4}), Theme::GoldDeep), 60) << "only on the pick";
    // Every forest's details fit its card at every level of detail.
    Engine::Text& details = *first._ForestDetailedInformations;
    // Level 8 is included, so each forest is measured at nine levels. One text object serves them
    // all, its height being read straight after SetText with no frame between.
    for (int f = 0; f < Model::ForestTypeCount; ++f)
        for (int level = 0; level <= 8; ++level) {
            details.SetText(UI::Reset::ForestPicker::DetailText(
                Core::ForestDefinition::GetForestModelFromType(static_cast<ForestType>(f)), level));
            ExpectFits(details, "forest " + std::to_string(f) + " level " + std::to_string(level));
        }

    screen.Tap(view._SummaryButton->gameObject());
    screen.Frames(2);
    const Engine::Bitmap summary = screen.Picture();
    Keep(summary, "reset_summary.png");
    EXPECT_GT(Distance(At(summary, WorldRect(*view._ChosenForestSummaryImage).center()), Theme::Parchment), 40)
        << "the picked forest's picture";
}
