// The spirit migration's screens in the composed game: started as the travel
// button starts it, played by taps on the view, confirmed into a new forest.

#include "../../support/Screen.h"
#include "../../support/StaticEvents.h"
#include "../../support/TempDir.h"
#include "../../support/TestGame.h"
#include "app/automation/SceneQuery.h"
#include "content/ForestDefinition.h"
#include "content/StoryDefinition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/reset/ForestPicker.h"
#include "features/reset/ResetController.h"
#include "features/reset/ResetView.h"
#include "features/story/StoryHandler.h"
#include "model/Consts.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"
#include "ui/GeneratorsListView.h"
#include "ui/LocationButton.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Verdalune;
using Model::ForestResources;
using Model::ForestType;
using Model::UpgradeType;
using UI::Reset::ResetView;

namespace {

// The readable form goes into object names, sprite atlas paths and expected texts alike, so a
// changed spelling moves the paths the taps use as well as the words the checks compare.
std::string Name(ForestType forest) { return Utils::Extensions::Readable(forest); }
std::string Name(UpgradeType type) { return Utils::Extensions::Readable(type); }

// A booted game with the shortcuts the tests share. State is read and changed through Persist()
// and Data(), while the player's side goes through object paths in the active scene. The accessors
// ask the game again on each call, so a test can hold one ResetGame across a confirmed migration
// and still see the current state.
struct ResetGame {
    // Boot comes before the screen is built on the game, and one frame runs before a test touches
    // anything. With a data directory in the setup, the boot may already have reopened a saved
    // migration.
    explicit ResetGame(Testing::TestGame::Setup setup = {}) : game(setup) {
        game.Boot();
        screen.emplace(game);
        screen->Frame();
    }

    Controllers::ResetController& Controller() { return game.Get<Controllers::ResetController>(); }
    Core::PersistData& Persist() { return game.Get<Core::PersistData>(); }
    Model::GameData& Data() { return Persist().GameData; }
    // Null while no migration view is open, which the tests use to tell that a confirm has closed
    // it.
    ResetView* View() { return Controller().CurrentView(); }
    // Returns a copy, so an offer taken before a purchase keeps its price, count and resource
    // after the purchase has replaced the stored one. ResetUpgrades must be set, so call it once a
    // migration has started.
    Model::UpgradeOffer Offer(UpgradeType type) {
        const Model::UpgradeModel& u = *Data().ResetUpgrades;
        return type == UpgradeType::GENERATOR    ? u.CurrentGeneratorOffer
               : type == UpgradeType::PRODUCTION ? u.CurrentBoostOffer
                                                 : u.CurrentDetailOffer;
    }
    // Keeps the stored order, so an index into the result names the same forest throughout a test
    // and two results can be compared directly.
    std::vector<ForestType> Offered() {
        std::vector<ForestType> forests;
        for (const Model::ForestModel& f : Data().ResetForests) forests.push_back(f.Type);
        return forests;
    }

    // The first active object the path matches, as the protocol finds it.
    Engine::GameObject* Find(const std::string& path) {
        // Null means that nothing active matches. The tests rely on this to check that something
        // is hidden, as with the selection frames of the forest cards.
        const auto found = App::Automation::FindObjects(*game.app.ActiveScene(), path);
        return found.empty() ? nullptr : found.front();
    }
    // Throws instead of handing back null, so a wrong path ends the test with that path in the
    // message.
    template <class T> T& Get(const std::string& path) {
        Engine::GameObject* o = Find(path);
        if (!o) throw std::runtime_error("nothing active at " + path);
        return *o->GetComponent<T>();
    }
    // The names of the active objects under `path` that begin with `prefix`.
    std::vector<std::string> ActiveNamesUnder(const std::string& path, const std::string& prefix) {
        // Walks depth first, with the top object itself tested too. A path that finds nothing
        // gives an empty list, not an error.
        std::vector<std::string> names;
        // The lambda takes itself as a parameter because a lambda of deduced type cannot name
        // itself in its own body.
        const auto walk = [&](auto& self, Engine::GameObject& o) -> void {
            // Returning here drops the whole subtree, so children of a hidden object, or of one
            // about to be destroyed, are not reported even if they are active themselves.
            if (!o.activeSelf() || o.IsDestroyPending()) return;
            if (o.name().starts_with(prefix)) names.push_back(o.name());
            for (std::size_t i = 0; i < o.childCount(); ++i) self(self, o.GetChild(i));
        };
        if (Engine::GameObject* top = Find(path)) walk(walk, *top);
        return names;
    }
    // False both when nothing active matches and when the object exists but offers no point to
    // tap. The second case is how the tests see that the migration view covers the rows behind it.
    // The layout runs first so the answer rests on current positions.
    bool Reachable(const std::string& path) {
        Engine::Canvas::LayoutAll(*game.app.ActiveScene());
        Engine::GameObject* o = Find(path);
        return o && App::Automation::TapPointOf(*o).world.has_value();
    }
    // Lays the canvases out first, since the tap before may have switched screens and no frame has
    // to run between two taps.
    void Tap(const std::string& path) {
        Engine::Canvas::LayoutAll(*game.app.ActiveScene());
        game.Tap(path);
    }
    // Opens the forest screen first because the cards can be found only while active. The game is
    // left on the forest screen, whichever one it came from.
    void PickForest(ForestType forest) {
        Tap("ResetView/StepBar/ForestButton");
        Tap("ForestPicker_" + Name(forest) + "/_MainButton");
    }
    bool SummaryOpen() { return Get<Engine::Button>("ResetView/StepBar/_SummaryButton").interactable(); }
    // Returns the index of the active screen, or -1 if none is. On the way it checks that each
    // step's mark is lit exactly when its screen is, so every call also guards the step bar. The
    // checks don't stop the loop: with two screens active the test fails and the later index is
    // returned.
    int ScreenShown() {
        int shown = -1;
        for (int i = 0; i < ResetView::ScreenCount; ++i)
        {
            const bool active = View()->_Screens[static_cast<std::size_t>(i)]->activeSelf();
            EXPECT_EQ(View()->_StepMarks[static_cast<std::size_t>(i)]->activeSelf(), active) << "the step's mark";
            if (active) {
                EXPECT_EQ(shown, -1) << "two screens shown";
                shown = i;
            }
        }
        return shown;
    }

    Testing::TestGame game;
    // Declared after the game so that it is destroyed before the game it was built on, and
    // optional because it can be made only once the game has booted.
    std::optional<Testing::Screen> screen;
};

} // namespace

// The boost adds its count to the generator's production factor (1 to start with): its card
// says by how many percent that raises production, the permanent generator how many units.
TEST(ResetFlow, TheUpgradeCardsSayWhatTheyGiveAsPlayersCountIt) {
    // Shares become percentages: 0.3 reads as +30%, 1.5 as +150%, and 0.125 keeps its half as
    // +12.5%. The generator's count of 5 is a number of units and gets an x instead.
    struct Case {
        UpgradeType type;
        float count;
        const char* shown;
    } const cases[] = {
        {UpgradeType::PRODUCTION, 0.3f, "+30%"}, {UpgradeType::PRODUCTION, 0.05f, "+5%"},
        {UpgradeType::PRODUCTION, 1.5f, "+150%"}, {UpgradeType::PRODUCTION, 0.125f, "+12.5%"},
        {UpgradeType::GENERATOR, 5, "x5"},
    };
    ResetGame g;
    g.Controller().ResetStarted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A reference, so the count below is written into the stored offer that the card reads,
        // not into a copy.
        Model::UpgradeModel& upgrades = *g.Data().ResetUpgrades;
        (c.type == UpgradeType::GENERATOR ? upgrades.CurrentGeneratorOffer : upgrades.CurrentBoostOffer).Count = c.count;
        // Writing the count doesn't redraw the card. From the second case on, the upgrade screen
        // is still open from the case before, so going to the entry screen and back forces the
        // refresh.
        g.Tap("ResetView/StepBar/EntryButton");
        g.Tap("ResetView/StepBar/UpgradeButton");
        EXPECT_EQ(g.Get<Engine::Text>("UpgradePicker_" + Name(c.type) + "/Card/_ResourceCount").text(), c.shown);
    }
}

TEST(ResetFlow, AnUpgradeSellsAtExactlyItsPriceAndNotForOnePointLess) {
    for (const UpgradeType type : {UpgradeType::GENERATOR, UpgradeType::PRODUCTION, UpgradeType::DETAIL}) {
        SCOPED_TRACE(Name(type));
        // A new game for each type, since a purchase spends the points and changes the offers that
        // the next type would start from.
        ResetGame g;
        g.Controller().ResetStarted();
        const Model::UpgradeOffer offer = g.Offer(type);
        // A copy of the state before the purchase, against which the switch below measures the
        // gain.
        const Model::UpgradeModel before = *g.Data().ResetUpgrades;
        const std::string card = "UpgradePicker_" + Name(type) + "/Card/";

        g.Data().ResetPoints = offer.Price - 1;
        g.Tap("ResetView/StepBar/UpgradeButton");
        EXPECT_FALSE(g.Get<Engine::Button>(card + "_UpgradeButton").interactable());
        // Black is the colour of a price out of reach; CanBuyColor takes its place once the points
        // suffice.
        EXPECT_EQ(g.Get<Engine::Text>(card + "_Cost").color(), (Engine::Color{0, 0, 0, 1}));
        EXPECT_EQ(g.Get<Engine::Text>(card + "_Cost").text(),
                  "Cost: " + std::to_string(offer.Price) + " Forest special points");
        // Tapping the disabled button must change nothing: the points stay one short and the offer
        // stays the same.
        g.Tap(card + "_UpgradeButton");
        EXPECT_EQ(g.Data().ResetPoints, offer.Price - 1);
        EXPECT_EQ(g.Offer(type), offer);

        // One point more: the next refresh (a screen change) opens the card.
        g.Data().ResetPoints = offer.Price;
        g.Tap("ResetView/StepBar/EntryButton");
        g.Tap("ResetView/StepBar/UpgradeButton");
        EXPECT_TRUE(g.Get<Engine::Button>(card + "_UpgradeButton").interactable());
        EXPECT_EQ(g.Get<Engine::Text>(card + "_Cost").color(), Core::Consts::CanBuyColor);
        g.Tap(card + "_UpgradeButton");
        // The points equalled the price, so 0 shows that the price was taken exactly once.
        EXPECT_EQ(g.Data().ResetPoints, 0);
        const Model::UpgradeModel& after = *g.Data().ResetUpgrades;
        switch (type) {
        case UpgradeType::GENERATOR:
            // The gain is looked up under the resource of the old offer. The count is a float
            // while the generators are whole units, hence the cast: a count of 5 raises the entry
            // by 5.
            EXPECT_EQ(after.PermanentGenerator[offer.Resource],
                      before.PermanentGenerator[offer.Resource] + static_cast<int>(offer.Count));
            break;
        case UpgradeType::PRODUCTION:
            EXPECT_EQ(after.PermanentProductionBoost[offer.Resource],
                      before.PermanentProductionBoost[offer.Resource] + offer.Count);
            break;
        // Stands for DETAIL, the one type left. It has no resource: a purchase raises the level by
        // one and puts a new offer at a price of 10 in place of the old.
        default:
            EXPECT_EQ(after.DetailLevel, before.DetailLevel + 1);
            EXPECT_EQ(after.CurrentDetailOffer.Price, 10);
        }
        // Every card and the points refresh after a purchase: nothing is affordable with 0 points.
        EXPECT_EQ(g.Get<Engine::Text>("ResetView/PointsBadge/_ResetPointsText").text(), "Forest Points: 0");
        // The type just bought is checked too, as its card now shows the next offer. No screen
        // change comes before these reads, so the purchase itself has to refresh the cards.
        for (const UpgradeType other : {UpgradeType::GENERATOR, UpgradeType::PRODUCTION, UpgradeType::DETAIL}) {
            const std::string otherCard = "UpgradePicker_" + Name(other) + "/Card/";
            EXPECT_FALSE(g.Get<Engine::Button>(otherCard + "_UpgradeButton").interactable()) << Name(other);
            EXPECT_EQ(g.Get<Engine::Text>(otherCard + "_Cost").color(), (Engine::Color{0, 0, 0, 1}));
        }
    }
}

TEST(ResetFlow, MovingBetweenTheScreensKeepsThePickAndThePurchases) {
    ResetGame g;
    g.Controller().ResetStarted();
    ASSERT_NE(g.View(), nullptr);
    // The view covers the game: the rows behind it cannot be reached.
    EXPECT_FALSE(g.Reachable("WaterGenerator/actionButton"));
    EXPECT_EQ(g.ScreenShown(), ResetView::ENTRY_SCREEN_INDEX);
    EXPECT_FALSE(g.SummaryOpen());
    // With no forest picked the summary button is disabled, so this tap must leave the entry
    // screen showing.
    g.Tap("ResetView/StepBar/_SummaryButton");
    EXPECT_EQ(g.ScreenShown(), ResetView::ENTRY_SCREEN_INDEX);

    const std::vector<ForestType> offered = g.Offered();
    ASSERT_EQ(offered.size(), 3u);
    ASSERT_EQ(g.View()->ForestPickers().size(), 3u);
    // The second forest is picked, not the first, so a view that merely fell back to the first
    // card would fail the checks below.
    g.PickForest(offered[1]);
    EXPECT_EQ(g.ScreenShown(), ResetView::FOREST_SCREEN_INDEX);
    EXPECT_TRUE(g.SummaryOpen());
    EXPECT_EQ(g.Get<Engine::Text>("ForestScreen/ChosenForest/_SelectedForestText").text(), Name(offered[1]));

    // A detail bought on the way shows on the cards when they are shown again.
    g.Data().ResetPoints = g.Offer(UpgradeType::DETAIL).Price;
    g.Tap("ResetView/StepBar/UpgradeButton");
    g.Tap("UpgradePicker_DETAIL/Card/_UpgradeButton");
    ASSERT_EQ(g.Data().ResetUpgrades->DetailLevel, 1);
    g.Tap("ResetView/StepBar/EntryButton");
    g.Tap("ResetView/StepBar/ForestButton");
    for (const ForestType forest : offered) {
        const std::string card = "ForestPicker_" + Name(forest) + "/_MainButton/";
        // Find sees active objects only, so a hidden frame counts as absent and the frame must
        // show on the picked card alone.
        EXPECT_EQ(g.Find("ForestPicker_" + Name(forest) + "/_SelectionFrame") != nullptr, forest == offered[1])
            << Name(forest);
        // The expected text is built at level 1, the level just bought, by the same function the
        // last test checks against literal strings.
        EXPECT_EQ(g.Get<Engine::Text>(card + "_ForestDetailedInformations").text(),
                  UI::Reset::ForestPicker::DetailText(Core::ForestDefinition::GetForestModelFromType(forest), 1));
        EXPECT_EQ(g.Get<Engine::Image>(card + "PictureFrame/_ForestImage").spriteAtlas(),
                  "Sprites/Reset/" + Name(forest) + "_reset");
    }

    g.Tap("ResetView/StepBar/_SummaryButton");
    EXPECT_EQ(g.ScreenShown(), ResetView::SUMMARY_SCREEN_INDEX);
    EXPECT_EQ(g.Get<Engine::Text>("SummaryCard/_ChosenForestSummaryText").text(), Name(offered[1]));
    EXPECT_EQ(g.Get<Engine::Image>("SummaryCard/_ChosenForestSummaryImage").spriteAtlas(),
              "Sprites/Reset/" + Name(offered[1]) + "_reset");
    // Another pick replaces the first, on the cards and in the summary.
    g.PickForest(offered[2]);
    EXPECT_EQ(g.Find("ForestPicker_" + Name(offered[1]) + "/_SelectionFrame"), nullptr);
    g.Tap("ResetView/StepBar/_SummaryButton");
    EXPECT_EQ(g.Get<Engine::Text>("SummaryCard/_ChosenForestSummaryText").text(), Name(offered[2]));
    EXPECT_EQ(g.Data().ResetUpgrades->DetailLevel, 1);

    // The travel button pressed again grants nothing more and draws nothing new.
    const int points = g.Data().ResetPoints;
    const Model::UpgradeModel upgrades = *g.Data().ResetUpgrades;
    // The pointer is kept to show that the second start leaves the same view object in place
    // instead of building another.
    ResetView* view = g.View();
    g.Controller().ResetStarted();
    EXPECT_EQ(g.View(), view);
    EXPECT_EQ(g.Data().ResetPoints, points);
    EXPECT_EQ(g.Offered(), offered);
    EXPECT_EQ(g.Data().ResetUpgrades->CurrentGeneratorOffer, upgrades.CurrentGeneratorOffer);
    // No key closes it: Escape is for pop-up windows.
    EXPECT_FALSE(g.game.app.CloseTopPopUp());
    EXPECT_EQ(g.View(), view);
}

TEST(ResetFlow, ARestartOnAnyScreenReopensTheSameMigrationAtItsEntry) {
    const char* steps[] = {"EntryButton", "UpgradeButton", "ForestButton", "_SummaryButton"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        TempDir dir;
        // Declared outside the inner block because the first game is gone by the time the reopened
        // one is compared with these values.
        int points = 0;
        std::vector<ForestType> offered;
        Model::UpgradeModel upgrades;
        {
            // The block ends this game before the second one boots from the same directory, as a
            // restart would.
            ResetGame g(Testing::TestGame::Setup{.dataDirectory = dir.path()});
            g.Controller().ResetStarted();
            offered = g.Offered();
            // A pick is needed for the last step, whose summary button stays disabled without one.
            // It also gives the reopened game a pick to have forgotten.
            g.PickForest(offered[0]);
            g.Tap(std::string("ResetView/StepBar/") + step);
            points = g.Data().ResetPoints;
            upgrades = *g.Data().ResetUpgrades;
        }
        ResetGame again(Testing::TestGame::Setup{.dataDirectory = dir.path()});
        // Nothing here calls ResetStarted on the second game: booting with a migration in progress
        // must open the view by itself.
        ASSERT_NE(again.View(), nullptr);
        ASSERT_TRUE(again.Persist().IsResetInProgress());
        EXPECT_EQ(again.ScreenShown(), ResetView::ENTRY_SCREEN_INDEX);
        EXPECT_EQ(again.Data().ResetPoints, points);
        EXPECT_EQ(again.Offered(), offered);
        EXPECT_EQ(again.Data().ResetUpgrades->CurrentGeneratorOffer, upgrades.CurrentGeneratorOffer);
        EXPECT_EQ(again.Data().ResetUpgrades->CurrentBoostOffer, upgrades.CurrentBoostOffer);
        EXPECT_EQ(again.Data().ResetUpgrades->CurrentDetailOffer, upgrades.CurrentDetailOffer);
        // The award of 5 is shown again but not granted again: the total equals the points held
        // before the restart.
        EXPECT_EQ(again.Get<Engine::Text>("JourneyCard/_PointsAwardText").text(),
                  "Your spirit migration grants you: \n5 points (total: " + std::to_string(points) + ")");
        // The pick is the player's to make again; the way to the summary waits for it.
        EXPECT_FALSE(again.SummaryOpen());
        EXPECT_FALSE(again.Reachable("WaterGenerator/actionButton"));
    }
}

TEST(ResetFlow, AMigrationSavedWithoutItsForestsOffersThreeNewOnesInsteadOfNone) {
    TempDir dir;
    int points = 0;
    {
        ResetGame g(Testing::TestGame::Setup{.dataDirectory = dir.path()});
        g.Controller().ResetStarted();
        // Empties the list while the migration stays in progress, so the next boot finds a
        // migration with nothing to choose from.
        g.Data().ResetForests.clear();
        points = g.Data().ResetPoints;
    }
    ResetGame again(Testing::TestGame::Setup{.dataDirectory = dir.path()});
    ASSERT_NE(again.View(), nullptr);
    const std::vector<ForestType> offered = again.Offered();
    ASSERT_EQ(offered.size(), 3u);
    // A set drops duplicates, so three elements left from three offers prove the forests distinct.
    EXPECT_EQ(std::set<ForestType>(offered.begin(), offered.end()).size(), 3u);
    EXPECT_EQ(again.View()->ForestPickers().size(), 3u);
    EXPECT_EQ(again.Data().ResetPoints, points);
    // The new offers must be usable, not just listed: picking one has to open the way to the
    // summary.
    again.PickForest(offered[0]);
    EXPECT_TRUE(again.SummaryOpen());
}

TEST(ResetFlow, TheEntryScreenTellsTheTimeSpentAndThePointsGranted) {
    ResetGame g;
    // The count, the points and the beginning are set before the start, because the start grants
    // the award and fills the entry screen from them. Here the award is 6, which brings 4 points
    // to 10.
    g.Data().ResetsCount = 3;
    g.Data().ResetPoints = 4;
    // 172800 + 18000 + 420 + 59 makes 191279 seconds. The last 59 are there to be dropped: the
    // text must say 7 minutes, not round up to 8.
    g.Data().CurrentForestBeginDate = Testing::TestClockStart().AddSeconds(-(2 * 86400 + 5 * 3600 + 7 * 60 + 59));
    g.Controller().ResetStarted();
    EXPECT_EQ(g.Get<Engine::Text>("JourneyCard/_TimeSpentInForestText").text(),
              "In this forest you've spent: \n2 days 5 hours 7 minutes");
    EXPECT_EQ(g.Get<Engine::Text>("JourneyCard/_PointsAwardText").text(),
              "Your spirit migration grants you: \n6 points (total: 10)");
    EXPECT_EQ(g.Get<Engine::Text>("ResetView/PointsBadge/_ResetPointsText").text(), "Forest Points: 10");
}

TEST(ResetFlow, TheEntryScreenShowsNoTimeForABeginningAheadOfTheClock) {
    ResetGame g;
    // An hour ahead of the clock gives a negative span, which must read as zeros and not as
    // negative hours.
    g.Data().CurrentForestBeginDate = Testing::TestClockStart().AddSeconds(3600);
    g.Controller().ResetStarted();
    EXPECT_EQ(g.Get<Engine::Text>("JourneyCard/_TimeSpentInForestText").text(),
              "In this forest you've spent: \n0 days 0 hours 0 minutes");
}

TEST(ResetFlow, ConfirmingRebuildsEveryScreenInTheNewForest) {
    {
        // The block destroys the game before the listener check at the end of the test, which
        // would otherwise still see the listeners of a running game.
        ResetGame g;
        // The old forest: its first pages seen, a few generators bought.
        g.screen->Seconds(2.5);
        g.Data().StoryProgress[ForestType::Regular].Add(2);
        // A copy, compared after the migration to show that the progress in the old forest was
        // left as it was.
        const auto oldPages = g.Data().StoryProgress[ForestType::Regular];
        g.Controller().ResetStarted();
        g.Data().ResetPoints = 1000;
        const Model::UpgradeOffer permanent = g.Offer(UpgradeType::GENERATOR);
        g.Tap("ResetView/StepBar/UpgradeButton");
        g.Tap("UpgradePicker_GENERATOR/Card/_UpgradeButton");
        // Read after the purchase, since the points left over must outlast the confirm.
        const int points = g.Data().ResetPoints;

        const ForestType chosen = g.Offered()[0];
        g.PickForest(chosen);
        g.Tap("ResetView/StepBar/_SummaryButton");
        g.Tap("SummaryCard/_ConfirmResetButton");
        g.screen->Frame();

        EXPECT_EQ(g.View(), nullptr);
        EXPECT_EQ(g.Find("ResetView"), nullptr);
        EXPECT_FALSE(g.Persist().IsResetInProgress());
        EXPECT_EQ(g.Data().CurrentForest->Type, chosen);
        EXPECT_EQ(g.Data().ResetsCount, 1);
        EXPECT_EQ(g.Data().ResetPoints, points);

        // Rows: the new forest's unlocked generators only.
        std::set<std::string> expectedRows, rows;
        // The expected rows come from the model and the actual ones from the scene, so a leftover
        // row and a missing one both make the sets differ.
        for (const Model::Generator& generator : g.Data().Generators)
            if (generator.Unlocked && generator.WorksIn(chosen))
                expectedRows.insert(Utils::Extensions::Readable(generator.Resource) + "Generator");
        Engine::Transform& list = *g.game.Get<UI::GeneratorsListView>().GeneratorListContent;
        for (std::size_t i = 0; i < list.gameObject().childCount(); ++i) {
            Engine::GameObject& row = list.gameObject().GetChild(i);
            // Rows of the old forest may still be children while they wait to be destroyed, so
            // they are skipped, as are children that aren't generator rows.
            if (row.activeSelf() && !row.IsDestroyPending() && row.name().ends_with("Generator"))
                rows.insert(row.name());
        }
        EXPECT_EQ(rows, expectedRows);
        EXPECT_TRUE(g.Reachable("WaterGenerator/actionButton"));
        // The permanent generator (drawn at random) has a row only where it works.
        const Model::Generator* permanentGenerator = g.Data().FindGenerator(permanent.Resource);
        const bool hasPermanent = permanentGenerator != nullptr;
        EXPECT_EQ(rows.contains(Utils::Extensions::Readable(permanent.Resource) + "Generator"),
                  hasPermanent && permanentGenerator->WorksIn(chosen));

        // Resources: a slot for each balance of the new state, nothing of the old one.
        std::set<std::string> expectedSlots, slots;
        for (const auto& [resource, amount] : g.Data().Resources)
            expectedSlots.insert("ResourceSlot_" + Utils::Extensions::Readable(resource));
        for (const std::string& name : g.ActiveNamesUnder("ResourcesPanel", "ResourceSlot_")) slots.insert(name);
        EXPECT_EQ(slots, expectedSlots);
        EXPECT_TRUE(expectedSlots.contains("ResourceSlot_Water"));
        // Water alone makes one slot. A permanent generator found in the new state adds the slot
        // of its own resource, which makes two.
        EXPECT_EQ(expectedSlots.size(), hasPermanent ? 2u : 1u);

        // Location buttons: hidden again, but for those whose resource the new forest
        // already holds (a permanent Wisps generator brings the Wisps button at once).
        for (const std::string& name : g.ActiveNamesUnder("LocationsToggler", "LocationButton_")) {
            const auto* button = g.Find(name)->GetComponent<UI::LocationButton>();
            ASSERT_NE(button, nullptr) << name;
            // A button that requires no resource may show from the start, so there is no balance
            // to check.
            if (button->RequiredResource == ForestResources::None) continue;
            EXPECT_GE(g.Data().Resources.Get(button->RequiredResource), 1) << name;
        }

        // The story starts at page 1 of the new forest; the album keeps the old pages.
        g.screen->Seconds(2.5);
        Core::StoryHandler& story = g.game.Get<Core::StoryHandler>();
        ASSERT_NE(story.ShownStory(), nullptr);
        // Compares addresses: the story shown must be the first entry of the chosen forest's own
        // list, not one that merely looks like it.
        EXPECT_EQ(story.ShownStory(), &story.GetStoryList(chosen).front());
        EXPECT_EQ(g.Data().StoryProgress[ForestType::Regular], oldPages);
        // GetOr gives false for a forest with no entry, so an unrecorded forest fails the check.
        EXPECT_TRUE(g.Data().SeenForestType.GetOr(ForestType::Regular, false));
        EXPECT_TRUE(g.Data().SeenForestType.GetOr(chosen, false));
        g.Tap("AlbumButton/openAlbumButton");
        g.screen->Seconds(1);
        EXPECT_TRUE(g.Get<Engine::Button>("AlbumPicker_Regular/_MainButton").interactable());
        EXPECT_TRUE(g.Get<Engine::Button>("AlbumPicker_" + Name(chosen) + "/_MainButton").interactable());

        // A first tap on the new forest's first generator plays it.
        g.Tap("StoryAlbumView/Card/CloseButton");
        g.screen->Seconds(1);
        const double water = g.Data().Resources.Get(ForestResources::Water);
        g.Tap("WaterGenerator/actionButton");
        // Waits the generator's own time plus half a second, so one run surely ends. The check
        // asks for more water than before, not for an exact amount.
        g.screen->Seconds(g.Data().FindGenerator(ForestResources::Water)->TimerInSeconds + 0.5);
        EXPECT_GT(g.Data().Resources.Get(ForestResources::Water), water);
    }
    Testing::ExpectNoStaticListeners();
}

TEST(ResetFlow, AForestCardTellsAsMuchAsTheDetailLevelAllows) {
    using UI::Reset::ForestPicker;
    const auto forest = [](ForestType f) { return Core::ForestDefinition::GetForestModelFromType(f); };
    // Begins with its own line break, so after the two that end a section it stands below two
    // empty lines.
    const std::string hint = "\n<b><color=#DBA901>Upgrade Forest Details to know more!";
    struct Case {
        ForestType forest;
        int level;
        std::string text;
    };
    // Regular has nothing to tell and so gets neither text nor hint, even at level 0. Burning at
    // level 0 names one cost and Fairy at level 2 names three, both followed by the hint. Storm at
    // level 3 adds the income section and drops the hint, as nothing is held back any more.
    const Case cases[] = {
        {ForestType::Regular, 0, ""},
        {ForestType::Regular, 5, ""},
        {ForestType::Burning, 0, "Modified Costs:\nCone x 0.8\n\n" + hint},
        {ForestType::Fairy, 2, "Modified Costs:\nBark x 0.9\nBranch x 1.1\nWolf x 1.1\n\n" + hint},
        {ForestType::Storm, 3,
         "Modified Costs:\nDeepRoots x 1.2\nResistantLeafs x 1.2\n\nModified Income:\nWater x 1.2\nEnergy x 0.8\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForestPicker::DetailText(forest(c.forest), c.level), c.text)
            << Name(c.forest) << " at level " << c.level;
}
