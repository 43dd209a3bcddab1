// The Forest Health and Travel panels in the composed game, started from a late
// Regular save and played with taps where a player can reach them.
#include "../../support/LateSave.h"
#include "../../support/Look.h"
#include "../../support/StaticEvents.h"
#include "../../support/TestGame.h"
#include "app/automation/SceneQuery.h"
#include "content/ForestDefinition.h"
#include "economy/GameHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Renderer.h"
#include "reset/Reset.h"
#include "utils/EnumInfo.h"
#include "ui/MainPanelController.h"
#include "ui/LocationsToggler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/story/StoryHandler.h"
#include "features/travel/ForestHealthController.h"
#include "features/travel/TravelNeedButton.h"
#include "features/travel/TravelPanel.h"
#include "persistence/PersistData.h"
#include "ui/SoundsManager.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Verdalune;
using Model::ForestResources;
using Model::ForestType;

// The helpers reach through the current game, so Start() has to run before any of them is used. A
// test may replace the game to imitate a restart on the same directory.
class TravelPanels : public ::testing::Test {
protected:
    // The fixture's members outlive TearDown, so the games are destroyed by hand here; otherwise
    // the listener check would run while they still exist.
    void TearDown() override {
        game.reset();
        again.reset();
        Testing::ExpectNoStaticListeners();
    }

    // The game started on a late Regular save, its first frame run.
    Testing::TestGame& Start(const Testing::LateRegularBalances& held = {},
                             const std::function<void(Core::PersistData&)>& change = {},
                             App::RendererKind renderer = App::RendererKind::None) {
        // The save has to be on disk before Boot. The balances and the change function shape that
        // file, so the game meets them as loaded data and not as later edits.
        Testing::WriteLateRegularSave(dir.path(), Testing::TestClockStart(), held, change);
        game.emplace(Testing::TestGame::Setup{.renderer = renderer, .dataDirectory = dir.path()});
        game->Boot();
        game->app.RunFixedFrame();
        return *game;
    }

    Core::PersistData& Persist() { return game->Get<Core::PersistData>(); }
    Core::GameHandler& Handler() { return game->Get<Core::GameHandler>(); }
    UI::ForestHealthController& Health() { return game->Get<UI::ForestHealthController>(); }
    UI::TravelPanel& Travel() { return game->Get<UI::TravelPanel>(); }
    double Balance(ForestResources r) { return Persist().GameData.Resources.Get(r); }
    // A balance set outright and announced, as a credit or a purchase announces it.
    void Hold(ForestResources r, double amount) {
        // Sets an absolute amount, unlike AddToBalance, which adds. The update call that follows
        // is what lets an open panel follow the new number.
        Persist().GameData.Resources.Set(r, amount);
        Handler().UpdateBalances(r);
    }

    // Returns the first match, or null when there is none. The tests count on the query passing
    // over hidden objects, which is why Shown() can be a plain null check.
    Engine::GameObject* Find(std::string_view path) {
        const auto found = App::Automation::FindObjects(*game->app.ActiveScene(), path);
        return found.empty() ? nullptr : found.front();
    }
    bool Shown(std::string_view path) { return Find(path) != nullptr; }
    void Tap(std::string_view path) {
        // Layout runs first so that the tap is aimed at where the object is now, not where it
        // stood before a panel changed.
        Engine::Canvas::LayoutAll(*game->app.ActiveScene());
        game->Tap(path);
    }
    // Also false when the object is hidden or has no button, so a false result alone does not
    // prove that a disabled button is on screen.
    bool Interactable(std::string_view path) {
        Engine::GameObject* o = Find(path);
        Engine::Button* b = o ? o->GetComponent<Engine::Button>() : nullptr;
        return b && b->IsInteractable();
    }
    std::vector<int> Queued() {
        std::vector<int> ids;
        for (const Model::StoryModel* page : game->Get<Core::StoryHandler>().StoryQueue) ids.push_back(page->Id);
        return ids;
    }

    // Declared before the games, so the directory is destroyed after them.
    TempDir dir;
    std::optional<Testing::TestGame> game, again;
};

// ---- forest health ----

TEST_F(TravelPanels, TheBarAndTheExploreButtonFollowTheBalancesHeld) {
    Start();
    Tap("LocationButton_ForestHealth");
    // Each of the three tasks weighs a third and is capped at full. With Boar at 10 of 20 the bar
    // is (1 + 1 + 0.5) / 3 = 5/6, shown as 83%. Movement has no part in the bar and only decides
    // the button, so 7,999 leaves 100% with nothing to explore.
    struct Case {
        const char* what;
        double forestPatch, sapling, boar, movement;
        const char* percent;
        float bar;
        bool explorable;
    } cases[] = {
        {"Boar half way", 5, 500, 10, 8000, "83%", 5.0f / 6, false},
        {"Movement one short", 5, 500, 20, 7999, "100%", 1, false},
        {"everything exactly", 5, 500, 20, 8000, "100%", 1, true},
        {"more than asked counts once", 50, 5000, 200, 8000, "100%", 1, true},
        {"nothing held", 0, 0, 0, 8000, "0%", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The four calls pass through mixtures of this case and the one before, so nothing is
        // checked until the last balance is set.
        Hold(ForestResources::ForestPatch, c.forestPatch);
        Hold(ForestResources::Sapling, c.sapling);
        Hold(ForestResources::Boar, c.boar);
        Hold(ForestResources::Movement, c.movement);
        EXPECT_EQ(Health().percentValue->text(), c.percent);
        EXPECT_FLOAT_EQ(Health().forestHealthSlider->value(), c.bar);
        EXPECT_EQ(Interactable("exploreButton"), c.explorable);
    }
    Hold(ForestResources::ForestPatch, 5);
    Hold(ForestResources::Sapling, 5000);
    Hold(ForestResources::Boar, 10);
    // The list shows the real amount held, 5,000 of 500, although the bar counts no more than 500
    // of it. Met tasks are green and the unmet one has no colour tag.
    EXPECT_EQ(Health().tasksList->text(),
              "Tasks:\n<color=\"green\">5 / 5 Forest Patch</color>\n<color=\"green\">5,000 / 500 Sapling</color>\n"
              "10 / 20 Boar\n");
}

TEST_F(TravelPanels, TasksMetOneAfterAnotherCountOnlyWhileHeldTogether) {
    // The three task resources start at zero, while Movement keeps the save's default, which is
    // enough for the button at the end.
    Start({.forestPatch = 0, .sapling = 0, .boar = 0});
    Tap("LocationButton_ForestHealth");
    // Through the economy core, as the game gains and spends them.
    const auto add = [this](ForestResources r, double amount) { Handler().AddToBalance(Model::ResourceModel(r, amount)); };
    add(ForestResources::ForestPatch, 5);
    add(ForestResources::Sapling, 500);
    EXPECT_FALSE(Interactable("exploreButton"));
    // A task once met is not remembered: Forest Patch drops to 4 of 5, so the bar is (0.8 + 1 + 1)
    // / 3, shown as 93%, and the button stays closed until the patch is back.
    add(ForestResources::ForestPatch, -1); // spent again before the last task is met
    add(ForestResources::Boar, 20);
    EXPECT_FALSE(Interactable("exploreButton"));
    EXPECT_EQ(Health().percentValue->text(), "93%");
    add(ForestResources::ForestPatch, 1);
    EXPECT_TRUE(Interactable("exploreButton"));
}

TEST_F(TravelPanels, ExploringRevealsTheClosingPagesOnceSpendsNothingAndLasts) {
    Start();
    Tap("LocationButton_ForestHealth");
    Tap("exploreButton");
    // The pages are compared as an ordered list, so a repeated or reordered page fails as well.
    EXPECT_EQ(Queued(), (std::vector<int>{14, 15, 16}));
    // Movement is a threshold and not a price, so the full 8,000 is still held after exploring.
    EXPECT_EQ(Balance(ForestResources::Movement), 8000);
    EXPECT_TRUE(Persist().ForesHealthProgressed);
    EXPECT_FALSE(Shown("exploreButton"));
    EXPECT_FALSE(Shown("forestHealthSlider"));
    EXPECT_FALSE(Shown("tasksList"));
    EXPECT_TRUE(Shown("checkStoryResult"));
    // The explored look kept as balances change makes no sound; only the player's press clicked.
    const Engine::AudioSource& click = *game->Get<Core::SoundsManager>().smallClick;
    // Counted after the press, so whatever the count gains from here on comes from the balance
    // change alone.
    const int clicks = click.timesStarted();
    Hold(ForestResources::Boar, 101);
    EXPECT_EQ(click.timesStarted(), clicks);

    // Away and back, and after a restart: the explored look, no pages again.
    game->Get<Core::StoryHandler>().StoryQueue.clear();
    // The queue was emptied by hand just before, so a page found in it later could only come from
    // exploring a second time.
    Tap("LocationButton_Forest");
    Tap("LocationButton_ForestHealth");
    EXPECT_TRUE(Shown("checkStoryResult"));
    EXPECT_FALSE(Shown("exploreButton"));
    EXPECT_TRUE(Queued().empty());
    // The first game is gone before another is built on the same directory, so the explored look
    // can only come from the save.
    game.reset();
    game.emplace(Testing::TestGame::Setup{.dataDirectory = dir.path()});
    game->Boot();
    game->app.RunFixedFrame();
    Tap("LocationButton_ForestHealth");
    EXPECT_TRUE(Shown("checkStoryResult"));
    EXPECT_FALSE(Shown("exploreButton"));
    EXPECT_TRUE(Queued().empty());

    // A migration ends it: the next forest's tasks, to be explored again.
    Core::Reset::Confirm(Handler(), Core::ForestDefinition::GetForestModelFromType(ForestType::Burning));
    game->app.RunFixedFrame();
    // The flag belongs to the forest just left; if it survived the migration, the new forest would
    // open as already explored.
    EXPECT_FALSE(Persist().ForesHealthProgressed);
    game->Get<UI::MainPanelController>().Locations().DisplayPanel(Model::Panels::ForestHealth);
    EXPECT_TRUE(Shown("exploreButton"));
    EXPECT_FALSE(Shown("checkStoryResult"));
    EXPECT_EQ(Health().forestHealthDescription->text(),
              Core::ForestDefinition::GetForestModelFromType(ForestType::Burning).ForestHealthDescription);
    EXPECT_EQ(Health().tasksList->text(), "Tasks:\n0 / 5 Fire Squirrel\n0 / 1,000 Fire Branch\n0 / 1.00million Fire\n");
}

// ---- travel ----

TEST_F(TravelPanels, EachTributeIsGivenOnceAndTheLastOpensTheWayOn) {
    // The late save holds one Boar fewer than the tribute asks, so that row cannot be paid until
    // the balance is raised further down.
    Start({.boar = 99});
    Tap("LocationButton_Travel");
    EXPECT_FALSE(Shown("_TravelButton"));
    Core::SoundsManager& sounds = game->Get<Core::SoundsManager>();

    // One short: what is held against what is needed, white; the tap clicks and changes nothing.
    Engine::Text& boar = *Find("TravelNeedButton_Boar/_ResourceAmount")->GetComponent<Engine::Text>();
    EXPECT_EQ(boar.text(), "99 / 100");
    EXPECT_EQ(boar.color(), UI::TravelNeedButton::UnaffordableColor);
    const int clicks = sounds.smallClick->timesStarted();
    Tap("TravelNeedButton_Boar");
    EXPECT_EQ(sounds.smallClick->timesStarted(), clicks + 1);
    EXPECT_EQ(Balance(ForestResources::Boar), 99);
    EXPECT_EQ(Travel().RequirementFulfilled(), 0);

    // Paid once: lowered by exactly its amount, then closed to taps.
    Tap("TravelNeedButton_ForestPatch");
    // The save holds 10 Forest Patch and the tribute takes all 10.
    EXPECT_EQ(Balance(ForestResources::ForestPatch), 0);
    EXPECT_FALSE(Interactable("TravelNeedButton_ForestPatch"));
    EXPECT_TRUE(Shown("TravelNeedButton_ForestPatch/_UnlockedLabel"));
    EXPECT_FALSE(Shown("TravelNeedButton_ForestPatch/_ResourceAmount"));
    // Refilled so that a second payment would be affordable. The balance staying at 10 then shows
    // that the row is closed, not merely short of resources.
    Hold(ForestResources::ForestPatch, 10);
    Tap("TravelNeedButton_ForestPatch");
    EXPECT_EQ(Balance(ForestResources::ForestPatch), 10);
    EXPECT_EQ(Travel().RequirementFulfilled(), 1);

    Tap("TravelNeedButton_Acorn");
    Tap("TravelNeedButton_Oak");
    // Three of the four tributes are paid by now, and the way on stays hidden until the fourth.
    EXPECT_FALSE(Shown("_TravelButton"));
    Hold(ForestResources::Boar, 100);
    EXPECT_EQ(boar.text(), "100 / 100") << "it follows the balance";
    EXPECT_EQ(boar.color(), UI::TravelNeedButton::AffordableColor);
    Tap("TravelNeedButton_Boar");
    EXPECT_EQ(Balance(ForestResources::Boar), 0);
    EXPECT_TRUE(Shown("_TravelButton"));
    EXPECT_TRUE(Shown("_TravelDescription"));
    // Paying the last tribute swaps the rows for the travel button and its description.
    EXPECT_FALSE(Shown("TravelNeedButton_Boar"));

    // Travel: the migration starts once and its journey covers the screen; the
    // panel left behind takes no second start.
    Tap("_TravelButton");
    EXPECT_TRUE(Persist().IsResetInProgress());
    EXPECT_EQ(Persist().GameData.ResetPoints, 5);
    EXPECT_EQ(Persist().GameData.ResetForests.size(), 3u);
    // The panel is made transparent rather than removed, so its button needs a check of its own
    // below.
    EXPECT_EQ(Travel()._CanvasSettings->alpha(), 0);
    EXPECT_TRUE(Shown("ResetController/ResetView"));
    EXPECT_FALSE(Interactable("_TravelButton"));
    // Called directly because the button no longer takes taps. The points staying at 5 show that
    // the handler itself refuses a second start.
    Travel().TravelClicked();
    EXPECT_EQ(Persist().GameData.ResetPoints, 5);
}

TEST_F(TravelPanels, TheRowsFollowASavedPaymentAndTheNextForest) {
    // Two of four paid before a restart.
    Start({}, [](Core::PersistData& p) {
        auto& requirements = p.GameData.CurrentForest->TravelRequirement;
        // Entries 0 and 2 are the Forest Patch and Oak rows, so Acorn and Boar are left to pay.
        requirements[0].Bought = true;
        requirements[2].Bought = true;
    });
    Tap("LocationButton_Travel");
    EXPECT_FALSE(Interactable("TravelNeedButton_ForestPatch"));
    EXPECT_FALSE(Interactable("TravelNeedButton_Oak"));
    Tap("TravelNeedButton_Acorn");
    EXPECT_FALSE(Shown("_TravelButton"));
    Tap("TravelNeedButton_Boar");
    EXPECT_TRUE(Shown("_TravelButton"));
    // Both saved payments counted towards opening the way without taking anything from the
    // balance.
    EXPECT_EQ(Balance(ForestResources::ForestPatch), 10) << "a tribute paid before is not paid again";

    // The next forest, Storm, asks one tribute: its row alone, and paying it opens the way at once.
    Core::Reset::Confirm(Handler(), Core::ForestDefinition::GetForestModelFromType(ForestType::Storm));
    game->app.RunFixedFrame();
    Persist().GameData.SeenPanels.Set(Model::Panels::Travel, true);
    Hold(ForestResources::Storm, 100);
    Tap("LocationButton_Travel");
    ASSERT_EQ(Travel().TravelRequirementsButtons().size(), 4u) << "the rows are reused";
    EXPECT_EQ(Travel().TravelRequirementsButtons()[0]->gameObject().name(), "TravelNeedButton_Storm");
    // Storm needs one row, so the first is renamed and the other three are switched off. The row's
    // own flag is read because hidden rows are not found by path.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(Travel().TravelRequirementsButtons()[i]->gameObject().activeSelf());
    EXPECT_TRUE(Interactable("TravelNeedButton_Storm"));
    // The previous forest had ended with the button showing, so reusing the panel must hide it
    // again.
    EXPECT_FALSE(Shown("_TravelButton"));
    Tap("TravelNeedButton_Storm");
    EXPECT_EQ(Balance(ForestResources::Storm), 0);
    EXPECT_TRUE(Shown("_TravelButton"));
}

// Every forest's texts fit the panels' boxes, the tributes' rows and the way on alike.
TEST_F(TravelPanels, EveryForestsTextsFitTheirBoxes) {
    // Pictures are taken here, so this test asks for a renderer, which the others do without.
    Start({}, {}, App::RendererKind::Headless);
    UI::LocationsToggler& locations = game->Get<UI::MainPanelController>().Locations();
    // Lays the panel out before measuring, since both the boxes and the wrapping depend on it. One
    // unit of slack in each direction absorbs rounding. The frame after the checks draws what the
    // kept picture shows.
    const auto expectFit = [this](Engine::Component& panel, const std::string& picture) {
        Engine::Canvas::LayoutAll(*game->app.ActiveScene());
        for (Engine::Text* text : panel.gameObject().GetComponentsInChildren<Engine::Text>()) {
            const Engine::Rect box = static_cast<Engine::RectTransform&>(text->transform()).rect();
            EXPECT_LE(text->RenderedWidth(), box.width + 1) << text->gameObject().Path() << ": " << text->text();
            EXPECT_LE(text->RenderedHeight(), box.height + 1) << text->gameObject().Path() << ": " << text->text();
        }
        game->app.RunFixedFrame();
        Testing::Keep(game->app.Renderer()->Screenshot(), picture + ".png");
    };
    for (int f = 0; f < Model::ForestTypeCount; ++f) {
        const auto forest = static_cast<ForestType>(f);
        const std::string name = std::string(Utils::EnumInfo<ForestType>::Names[static_cast<std::size_t>(f)]);
        SCOPED_TRACE(name);
        // Each forest is entered through a real migration, so the panels are refilled in the same
        // way as in play.
        Core::Reset::Confirm(Handler(), Core::ForestDefinition::GetForestModelFromType(forest));
        game->app.RunFixedFrame();
        locations.DisplayPanel(Model::Panels::ForestHealth);
        expectFit(Health(), "travel-health-" + name);
        locations.DisplayPanel(Model::Panels::Travel);
        expectFit(Travel(), "travel-tributes-" + name);
    }
    // The loop above ends in the last forest. Its tributes are taken by reference so that each
    // payment marks the forest's own entry; once all are paid, the text for the way on appears and
    // can be measured.
    for (Model::TravelRequirement& r : Persist().GameData.CurrentForest->TravelRequirement) {
        // Setting exactly the needed amount just before each payment makes it affordable whatever
        // the migration left.
        Hold(r.ResourceNeeded, r.AmountNeeded);
        Travel().BuyTravelNeed(r);
    }
    expectFit(Travel(), "travel-way-on");
}

} // namespace
