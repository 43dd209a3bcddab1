// The balance simulator's own rules, where they could part from the screens':
// a row's button that takes no tap on screen takes none in the simulator either.

#include "../support/StaticEvents.h"
#include "app/simulate/SimGame.h"
#include "model/Extensions.h"

#include <gtest/gtest.h>

using namespace Verdalune;
using R = Model::ForestResources;
using App::Simulate::Game;
using App::Simulate::Move;

TEST(SimulatedGame, ARowWhoseLimitIsReachedTakesNoTapAndChangesNothing) {
    struct Case {
        Model::ForestType forest;
        R row;
        // What reaches the limit (for the fire goddess another resource than her own).
        R limit;
        std::vector<std::pair<R, double>> price;
    };
    const Case cases[] = {
        {Model::ForestType::Storm, R::StormAbsorber, R::StormAbsorber, {{R::ForestEssence, 1e6}}},
        {Model::ForestType::Burning,
         R::FireGoddess,
         R::ResetKnowledge,
         {{R::FireSquirrel, 5}, {R::FireproofBark, 1e5}, {R::Soil, 1e6}}},
        {Model::ForestType::Silent, R::SilentFog, R::SilentFog, {{R::DarkStone, 50}, {R::Cone, 1e4}}},
        {Model::ForestType::Regular, R::ResetKnowledge, R::ResetKnowledge, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utils::Extensions::Readable(c.row));
        Game game;
        if (c.forest != Model::ForestType::Regular) game.EnterForest(c.forest);
        Model::GameData& data = game.Persist().GameData;
        data.FindGenerator(c.row)->Unlocked = true;
        for (const auto& [resource, amount] : c.price)
            data.Resources.Set(resource, amount);
        const Move press = Move::Press(c.row);
        ASSERT_TRUE(game.Possible(press)) << "below the limit the row takes taps";

        data.Resources.Set(c.limit, 1);
        EXPECT_FALSE(game.Possible(press));
        const Utils::ResourceDict before = data.Resources;
        EXPECT_FALSE(game.Play(press));
        EXPECT_EQ(data.Resources, before);
        if (data.FindGenerator(c.row)->Clicker()) {
            EXPECT_EQ(data.FindGenerator(c.row)->TimerCurrent, 0.0f) << "no run begun";
        }
    }
    Testing::ExpectNoStaticListeners();
}
