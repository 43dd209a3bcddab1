/*
 * Drives the generator list through a booted main screen and checks its rows, the marker for new
 * generators, the category filters and the buy quantity button. A test usually writes unlocks and
 * seen categories straight into the game data, runs a frame or more, then taps real buttons by
 * path and reads back what is active. The game announces changes through static events shared by
 * the whole process, so some tests count listeners. Two of them also end the game in an inner
 * block and check afterwards that no listener is left behind.
 */
#include "../support/StaticEvents.h"
#include "../support/GameFixture.h"
#include "content/ForestDefinition.h"
#include "economy/GeneratorHandler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/Extensions.h"
#include "reset/Reset.h"
#include "ui/BuyCountButton.h"
#include "ui/FilterButton.h"
#include "ui/FilterPanelView.h"
#include "ui/GeneratorPanel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Verdalune;
using R = Model::ForestResources;
using Model::Category;
using Model::GeneratorState;
using Testing::MainScreen;

namespace {

// The category's numeric value is the index into the array of seen flags. The filter tests rely on
// these flags to decide which filter buttons exist.
void See(Model::GameData& data, Category category, bool seen = true) {
    data.SeenGeneratorCategory[static_cast<std::size_t>(category)] = seen;
}

// Water, Root, Leaf, Branch and Bark unlocked and pressed before; three categories seen.
void FiveGenerators(Model::GameData& data) {
    // Only Generator and Producer are marked seen below. Action already counts as seen in a new
    // game, which is how the tests arrive at three filter buttons.
    for (R r : {R::Water, R::Root, R::Leaf, R::Branch, R::Bark}) {
        data.FindGenerator(r)->Unlocked = true;
        // Default is the state a row reaches on its first press. Without it these rows would not
        // count as pressed before.
        data.FindGenerator(r)->State = GeneratorState::Default;
    }
    See(data, Category::Generator);
    See(data, Category::Producer);
}

// The rows shown, in list order.
std::vector<std::string> ShownRows(MainScreen& game) {
    std::vector<std::string> shown;
    // Hidden rows stay in the list and are merely inactive, so the active flag is what tells a
    // shown row from a filtered or locked one.
    for (UI::GeneratorPanel* row : game.List().GeneratrorPanels())
        if (row->gameObject().activeSelf()) shown.push_back(row->gameObject().name());
    return shown;
}

std::vector<std::string> FilterButtons(MainScreen& game) {
    std::vector<std::string> names;
    for (UI::FilterButton* b : game.game.Get<UI::FilterPanelView>().FilterButtons())
        names.push_back(b->gameObject().name());
    return names;
}

// An unlock rule without requirements, as a wisp knowledge purchase may run.
void Unlock(MainScreen& game, R generator) {
    // Only the generator to unlock is filled in, and the rule goes through the same CheckUnlocks
    // call as a list of one.
    UnlockModel rule;
    rule.UnlockedGenerator = generator;
    game.Handler().CheckUnlocks(std::vector<UnlockModel>{rule});
}

bool Marker(MainScreen& game) { return game.Shows("GeneratorsListView/_NewGeneratorHighlight"); }

} // namespace

TEST(GeneratorsList, NewGeneratorsKeepTheMarkerUntilEachRowIsPressed) {
    {
        // The inner block destroys the game before the listener check at the end. With the game
        // still alive, its own subscriptions would be counted.
        MainScreen game;
        game.screen.Frames(1);
        EXPECT_FALSE(Marker(game));
        // Two generators unlock: two rows wait.
        Unlock(game, R::Root);
        Unlock(game, R::Leaf);
        EXPECT_EQ(ShownRows(game), (std::vector<std::string>{"WaterGenerator", "RootGenerator", "LeafGenerator"}));
        EXPECT_TRUE(Marker(game));
        EXPECT_EQ(game.List().NewGeneratorCount(), 2);
        UI::GeneratorPanel& root = game.Get<UI::GeneratorPanel>("RootGenerator");
        // The row's callback has one listener while the generator is new. The first press removes
        // it, so later presses cannot lower the count of waiting rows again.
        EXPECT_EQ(root.NewButtonCallback.ListenerCount(), 1u);

        ASSERT_TRUE(game.Reveal("RootGenerator/actionButton"));
        ASSERT_TRUE(game.Tap("RootGenerator/actionButton"));
        EXPECT_EQ(root.NewButtonCallback.ListenerCount(), 0u);
        EXPECT_EQ(game.Generator(R::Root).State, GeneratorState::Default);
        // Root is done but Leaf still waits, so the count goes from 2 to 1 and the marker stays.
        // If the second press on Root counted too, it would reach 0 and hide the marker too early.
        EXPECT_TRUE(Marker(game));
        ASSERT_TRUE(game.Tap("RootGenerator/actionButton")); // not New any more: counts nothing
        EXPECT_TRUE(Marker(game));
        ASSERT_TRUE(game.Reveal("LeafGenerator/actionButton"));
        ASSERT_TRUE(game.Tap("LeafGenerator/actionButton"));
        EXPECT_FALSE(Marker(game));
        EXPECT_EQ(game.List().NewGeneratorCount(), 0);

        // A load only hides the marker; the rows stay.
        Unlock(game, R::Branch);
        EXPECT_TRUE(Marker(game));
        // The event is raised by hand, without loading anything, so only the list's reaction to it
        // is tested.
        Core::PersistData::OnloadDataComplete.Invoke();
        EXPECT_FALSE(Marker(game));
        EXPECT_EQ(game.List().GeneratrorPanels().size(), game.Handler().GeneratorHandlerList().size());
        game.game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}

TEST(GeneratorsList, FiltersExistForSeenCategoriesAndShowOneCategory) {
    MainScreen game;
    // The data is prepared before the first frame, so the buttons and rows checked below already
    // reflect it.
    FiveGenerators(game.Data());
    game.screen.Frames(1);
    EXPECT_EQ(FilterButtons(game), (std::vector<std::string>{"Action", "Generator", "Producer"}));
    EXPECT_EQ(game.Get<Engine::Text>("FilterPanelView/_ListContent/Producer/_TextLabel").text(), "Producer");
    const std::vector<std::string> all{"WaterGenerator", "RootGenerator", "LeafGenerator", "BranchGenerator",
                                       "BarkGenerator"};
    EXPECT_EQ(ShownRows(game), all);

    ASSERT_TRUE(game.Tap("FilterPanelView/_ListContent/Generator"));
    // Of the five unlocked generators, Root, Leaf and Bark belong to this category. Water is an
    // Action and Branch the sole Producer, so neither may show.
    EXPECT_EQ(ShownRows(game), (std::vector<std::string>{"RootGenerator", "LeafGenerator", "BarkGenerator"}));
    auto& generator = game.Get<UI::FilterButton>("_ListContent/Generator");
    EXPECT_TRUE(generator.Toggled());
    EXPECT_EQ(generator.selectedImage->color(), Utils::Extensions::GetColor(Category::Generator));

    ASSERT_TRUE(game.Tap("FilterPanelView/_ListContent/Producer"));
    EXPECT_EQ(ShownRows(game), (std::vector<std::string>{"BranchGenerator"}));
    // Filters exclude each other: choosing Producer must switch the Generator button off, and its
    // image goes fully transparent instead of being deactivated.
    EXPECT_FALSE(generator.Toggled());
    EXPECT_EQ(generator.selectedImage->color().a, 0);

    // The filter applied, pressed again: off, every unlocked row back.
    ASSERT_TRUE(game.Tap("FilterPanelView/_ListContent/Producer"));
    EXPECT_EQ(ShownRows(game), all);
    EXPECT_EQ(game.game.Get<UI::FilterPanelView>().CurrentFilter(), Category::None);
    EXPECT_EQ(game.Get<UI::FilterButton>("_ListContent/Producer").selectedImage->color().a, 0);
}

TEST(GeneratorsList, AButtonIsFoundByItsCategoryNotItsPlace) {
    MainScreen game;
    game.Generator(R::Root).Unlocked = true;
    // With Action unseen, the Generator button moves up to first place. Finding buttons by
    // position would then toggle the wrong one or none.
    See(game.Data(), Category::Action, false);
    See(game.Data(), Category::Generator);
    game.screen.Frames(1);
    EXPECT_EQ(FilterButtons(game), (std::vector<std::string>{"Generator"}));
    ASSERT_TRUE(game.Tap("FilterPanelView/_ListContent/Generator"));
    EXPECT_TRUE(game.Get<UI::FilterButton>("_ListContent/Generator").Toggled());
    EXPECT_EQ(ShownRows(game), (std::vector<std::string>{"RootGenerator"}));
}

// Unlocking turns the filter off, rebuilds the buttons (a new category adds its
// own) and shows the Forest panel before the new row shows.
TEST(GeneratorsList, AnUnlockRebuildsTheFiltersAndShowsTheForest) {
    MainScreen game;
    for (R r : {R::Root, R::Leaf}) game.Generator(r).Unlocked = true;
    See(game.Data(), Category::Generator);
    game.Data().Resources.Set(R::Leaf, 20); // Leaf's next run unlocks Branch, the first Producer
    game.screen.Frames(1);
    // A filter has to be on before the unlock, otherwise the later check that it is off would
    // prove nothing.
    ASSERT_TRUE(game.Tap("FilterPanelView/_ListContent/Action"));
    EXPECT_EQ(ShownRows(game), (std::vector<std::string>{"WaterGenerator"}));
    // The lambda writes into this vector by reference, so the vector has to outlive the
    // subscription. Declared first, it is destroyed last.
    std::vector<Model::Panels> shown;
    const Engine::Subscription panels =
        Core::GameHandler::OnLocationChange.Subscribe([&](Model::Panels p) { shown.push_back(p); });

    // Long enough for Leaf's run to finish and trigger the unlock.
    game.screen.Seconds(2.1);
    EXPECT_TRUE(game.Generator(R::Branch).Unlocked);
    EXPECT_EQ(FilterButtons(game), (std::vector<std::string>{"Action", "Generator", "Producer"}));
    EXPECT_EQ(game.game.Get<UI::FilterPanelView>().CurrentFilter(), Category::None);
    EXPECT_EQ(ShownRows(game),
              (std::vector<std::string>{"WaterGenerator", "RootGenerator", "LeafGenerator", "BranchGenerator"}));
    // Exactly one change of panel is expected, so an unlock that announced the Forest twice would
    // fail here.
    EXPECT_EQ(shown, std::vector<Model::Panels>{Model::Panels::Forest});
    EXPECT_EQ(game.Main().CurrentPanel(), Model::Panels::Forest);
    // The old buttons are gone at once: one of each name.
    EXPECT_EQ(game.Find("FilterPanelView/_ListContent")->childCount(), 3u);
}

// Each press moves to the next quantity; every row shows what a press buys in it.
TEST(GeneratorsList, TheBuyCountButtonCyclesTheQuantityOfEveryRow) {
    MainScreen game;
    game.Generator(R::Root).Unlocked = true;
    game.Data().Resources.Set(R::Water, 40); // 4 + 8 + 12 + 16: four Roots at most
    game.screen.Frames(1);
    auto& button = game.game.Get<UI::BuyCountButton>();
    EXPECT_EQ(button.Label(), "x1");
    EXPECT_EQ(game.Get<Engine::Text>("RootGenerator/countLable").text(), "x1");
    // Each pair is the button's label after a press and the count on the Root row. Fixed
    // quantities show even when they cannot be paid, while the Max ones depend on the balance: 40
    // Water pays for 4 Roots, so half is 2. The fifth press wraps round to x1, and from there four
    // presses reach Max again.
    const std::pair<const char*, const char*> steps[] = {
        {"x10", "x10"}, {"x100", "x100"}, {"1/2 Max", "x2"}, {"Max", "x4"}, {"x1", "x1"}};
    for (const auto& [label, count] : steps) {
        ASSERT_TRUE(game.Tap("BuyCountButton"));
        EXPECT_EQ(game.Get<Engine::Text>("BuyCountButton/_Count").text(), label);
        EXPECT_EQ(game.Get<Engine::Text>("RootGenerator/countLable").text(), count) << label;
    }
    // Max buys the four.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(game.Tap("BuyCountButton"));
    ASSERT_TRUE(game.Reveal("RootGenerator/actionButton"));
    ASSERT_TRUE(game.Tap("RootGenerator/actionButton"));
    EXPECT_EQ(game.Data().Resources[R::Root], 4);
    // The four Roots cost 4 + 8 + 12 + 16 = 40, the whole balance.
    EXPECT_EQ(game.Data().Resources[R::Water], 0);
}

// A row hidden by a filter stops listening and catches up when it shows again.
TEST(GeneratorsList, RowsListenOnlyWhileShown) {
    MainScreen game;
    FiveGenerators(game.Data());
    game.screen.Frames(1);
    // Counts are compared with this baseline because other parts of the screen may listen to the
    // same static events.
    const std::size_t balance = Core::GameHandler::OnUpdateBalance.ListenerCount();
    const std::size_t buyCount = Core::GameHandler::OnBuyCountChange.ListenerCount();
    ASSERT_TRUE(game.Tap("FilterPanelView/_ListContent/Producer")); // four rows hidden
    EXPECT_EQ(Core::GameHandler::OnUpdateBalance.ListenerCount(), balance - 4);
    EXPECT_EQ(Core::GameHandler::OnBuyCountChange.ListenerCount(), buyCount - 4);

    // The balance changes while the Root row is hidden, so the row cannot hear of it.
    game.Handler().AddToBalance(Model::ResourceModel(R::Root, 3));
    // Root is second in the list, after Water, and keeps that place while hidden.
    UI::GeneratorPanel& root = *game.List().GeneratrorPanels()[1];
    EXPECT_EQ(root.costSlots.Find(R::Water)->amount, 4); // missed while hidden
    ASSERT_TRUE(game.Tap("FilterPanelView/_ListContent/Producer"));
    EXPECT_EQ(Core::GameHandler::OnUpdateBalance.ListenerCount(), balance);
    EXPECT_EQ(Core::GameHandler::OnBuyCountChange.ListenerCount(), buyCount);
    // Each further Root costs 4 Water more: the first costs 4, and with 3 owned the fourth costs 4
    // * 4 = 16. The row must refresh on showing, as no new balance event arrives.
    EXPECT_EQ(root.costSlots.Find(R::Water)->amount, 16);
}

// A hint on a row that a filter hides still goes once the row shows again.
TEST(GeneratorsList, AHintOnAFilteredRowStillGoes) {
    MainScreen game;
    FiveGenerators(game.Data());
    game.screen.Frames(1);
    EXPECT_TRUE(game.Shows("WaterGenerator/HintPopUp"));
    ASSERT_TRUE(game.Tap("FilterPanelView/_ListContent/Producer"));
    // A second passes while the row is hidden. The later wait of 4.1 seconds outlasts a hint's
    // four seconds by itself, so the test holds whether or not the hidden second counts.
    game.screen.Seconds(1);
    ASSERT_TRUE(game.Tap("FilterPanelView/_ListContent/Producer"));
    EXPECT_TRUE(game.Shows("WaterGenerator/HintPopUp"));
    game.screen.Seconds(4.1);
    EXPECT_FALSE(game.Shows("WaterGenerator/HintPopUp"));
}

// A completed reset: the new forest's rows, no filter, no marker, the Forest panel.
TEST(GeneratorsList, AResetBuildsTheNewForestsRows) {
    {
        MainScreen game;
        FiveGenerators(game.Data());
        game.screen.Frames(1);
        // The unlock leaves one new row waiting, and the filter is set after it because an unlock
        // turns filters off. The reset thus has a marker, a count and a filter to clear.
        Unlock(game, R::Wisps);
        ASSERT_TRUE(game.Tap("FilterPanelView/_ListContent/Generator"));
        const std::size_t resets = Core::PersistData::OnResetCompleted.ListenerCount();

        Core::Reset::Confirm(game.Handler(), Core::ForestDefinition::GetForestModelFromType(Model::ForestType::Burning));
        EXPECT_EQ(game.List().GeneratrorPanels().size(), game.Handler().GeneratorHandlerList().size());
        // The child count is compared as well as the list, so rows of the old forest left in the
        // scene would be noticed.
        EXPECT_EQ(game.Find("GeneratorListContent")->childCount(), game.Handler().GeneratorHandlerList().size());
        // The expected names come from the new forest's own handlers, in their order, so the test
        // does not repeat which generators that forest starts with.
        std::vector<std::string> unlocked;
        for (const Core::GeneratorHandler* handler : game.Handler().GeneratorHandlerList())
            if (handler->Generator()->Unlocked)
                unlocked.push_back(Utils::Extensions::Readable(handler->Generator()->Resource) + "Generator");
        EXPECT_EQ(ShownRows(game), unlocked);
        EXPECT_FALSE(game.Shows("BarkGenerator")); // Bark grows in no burning forest
        EXPECT_FALSE(Marker(game));
        EXPECT_EQ(game.List().NewGeneratorCount(), 0);
        // The categories seen in the old forest are forgotten, leaving only Action.
        EXPECT_EQ(FilterButtons(game), (std::vector<std::string>{"Action"}));
        EXPECT_EQ(game.List().CurrentFilter(), Category::None);
        EXPECT_EQ(game.Main().CurrentPanel(), Model::Panels::Forest);
        // Nobody subscribed anew to the reset.
        EXPECT_EQ(Core::PersistData::OnResetCompleted.ListenerCount(), resets);

        // The next unlock counts from nothing.
        Unlock(game, R::Root);
        // One unlock and one press must bring the count back to 0. Had the waiting Wisps row
        // survived the reset in the count, the marker would still show.
        ASSERT_TRUE(game.Reveal("RootGenerator/actionButton"));
        ASSERT_TRUE(game.Tap("RootGenerator/actionButton"));
        EXPECT_FALSE(Marker(game));
        game.game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}
