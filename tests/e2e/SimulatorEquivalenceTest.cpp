// The simulator's results are the composed game's: a strategy's play, its
// taps and absences played again through the protocol, ends with the same
// balances, bit for bit. The protocol's own way to a button (scrolling a list,
// switching panels, waiting for a card) takes frames the simulated player does not
// spend; those frames are played on the simulator's side too, so both play exactly
// the same frames, taps and absences.

#include "GameSession.h"
#include "app/simulate/SimGame.h"
#include "app/simulate/Simulator.h"
#include "economy/GameHandler.h"
#include "model/Extensions.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Verdalune;
using App::Simulate::Game;
using App::Simulate::Move;
using Testing::GameSession;

namespace {

struct Step {
    bool away = false;
    Move move;
    std::int64_t ticks = 0;
};

// The protocol's game and the simulator's, moved in lockstep.
struct Lockstep {
    GameSession game;
    Game sim{0};
    int mode = 0; // the buy-count button's mode on both sides
    std::vector<std::string> history;
    bool wispCameMidTap = false;

    long long ProtocolFrames() {
        return std::llround(game.Ok("wait 0")["time"].get<double>() * 60.0);
    }
    // Frames the protocol ran for getting somewhere, run on the simulator's side too.
    void Mirror(long long before) {
        for (long long f = ProtocolFrames() - before; f > 0; --f) sim.Frame();
    }
    void Navigate(const std::string& command) {
        const long long before = ProtocolFrames();
        game.Ok(command);
        Mirror(before);
    }
    void Reveal(const std::string& path, const std::string& list) {
        const long long before = ProtocolFrames();
        history.push_back("reveal " + path);
        game.Reveal(path, list);
        Mirror(before);
    }

    // A tap the drifting bonus wisp is in the way of: the wisp is tapped away
    // first and its window closed, as a player would.
    void Tap(const std::string& path) {
        for (int tries = 0; tries < 3; ++tries) {
            const nlohmann::json answer = game.Send("tap " + GameSession::Quoted(path));
            history.push_back("tap " + path + " @" + std::to_string(sim.Seconds()));
            if (answer.value("ok", false)) {
                // A wisp that came between the press and the release may have taken the release.
                if (game.Shows("BonusWisp")) wispCameMidTap = true;
                return;
            }
            const std::string error = answer.value("error", "");
            ASSERT_NE(error.find("BonusWisp"), std::string::npos) << path << " -> " << answer.dump();
            Navigate("tap BonusWisp");
            Navigate("tap WispRewardWindow/Card/_Confirm");
        }
        FAIL() << path << " stays covered";
    }

    void Play(const Move& move) {
        switch (move.kind) {
        case Move::Kind::Generator: {
            const Model::Generator* g = sim.Data().FindGenerator(move.resource);
            ASSERT_NE(g, nullptr);
            if (!g->Clicker())
                while (mode != move.buyCount) {
                    Tap("BuyCountButton");
                    sim.TapBuyCount();
                    mode = (mode + 1) % Core::GameHandler::BuyTypeCount;
                }
            const std::string row = Utils::Extensions::Readable(move.resource) + "Generator/actionButton";
            Reveal(row, "GeneratorsListView/GeneratorList");
            Tap(row);
            sim.Play(move);
            break;
        }
        case Move::Kind::Knowledge: {
            Navigate("tap LocationButton_Wisps");
            const std::string card = "WispKnowledgePanel_" + std::to_string(move.id);
            // A card shows at the list's next look for available items.
            for (int i = 0; i < 3 && !game.Shows(card); ++i) Navigate("wait 1.5");
            Reveal(card + "/actionButton", "WispKnowledgeList/WispList");
            Tap(card + "/actionButton");
            sim.Play(move);
            if (game.State()["panel"] != "Forest") Navigate("tap LocationButton_Forest");
            break;
        }
        case Move::Kind::NextStory:
            // The story area queues its pages on its own two-second looks: the page
            // may not wait yet. It pays nothing in this hour either way.
            if (game.Shows("_NextStoryButton"))
                Tap("_NextStoryButton");
            else
                game.Frames(2);
            sim.Play(move);
            break;
        default: FAIL() << "the hour asks for a move this test does not play: " << move.Describe();
        }
    }

    void ExpectSameBalances(const std::string& when) {
        const nlohmann::json resources = game.State()["resources"];
        std::vector<std::pair<std::string, double>> protocol, simulated;
        for (const auto& entry : resources) protocol.emplace_back(entry[0].get<std::string>(), entry[1].get<double>());
        for (const auto& [resource, amount] : sim.Data().Resources)
            simulated.emplace_back(Utils::Extensions::Readable(resource), amount);
        // The last taps, to find where the two parted.
        std::string tail;
        for (std::size_t i = history.size() > 12 ? history.size() - 12 : 0; i < history.size(); ++i)
            tail += history[i] + "\n";
        EXPECT_EQ(protocol, simulated) << when << "\n" << tail;
    }
};

} // namespace

TEST(SimulatorEquivalence, AStrategysPlayEqualsTheSameTapsAndAbsencesPlayedThroughTheProtocol) {
    App::Simulate::RunOptions options;
    options.strategy = "payback";
    // Twelve minutes of the strategy (more on the protocol's side, with its ways to
    // the buttons): the first knowledge bought, the Wisps panel opened, up to the
    // first bonus wisp, which may come between a tap's press and release and take it.
    options.hours = 0.2;
    options.tapsPerSecond = 1;
    std::vector<Step> steps;
    options.onMove = [&](const Game&, const Move& move, bool) { steps.push_back({false, move, 0}); };
    options.onAway = [&](const Game&, std::int64_t ticks) { steps.push_back({true, {}, ticks}); };
    const App::Simulate::RunResult planned = App::Simulate::Run(options);
    ASSERT_GT(planned.milestones.size(), 20u) << "the play reaches past the first knowledge";

    Lockstep both;
    both.ExpectSameBalances("at the start");
    std::int64_t nextCheck = 300 * Game::TicksPerSecond;
    int checked = 0;
    for (const Step& step : steps) {
        if (step.away) {
            char seconds[64];
            std::snprintf(seconds, sizeof seconds, "%.7f", static_cast<double>(step.ticks) / Game::TicksPerSecond);
            both.game.Ok(std::string("away ") + seconds);
            both.sim.Away(step.ticks);
            // The bonus wisp drifts over the rows, where a tap's release may land on it: gone at once.
            if (both.game.Shows("BonusWisp")) {
                both.Navigate("tap BonusWisp");
                both.Navigate("tap WispRewardWindow/Card/_Confirm");
            }
        } else {
            both.Play(step.move);
        }
        if (HasFatalFailure()) return;
        if (both.wispCameMidTap) {
            // From this tap on the two may differ by it: the screen's doing, not the rules'.
            EXPECT_GE(checked, 3) << "compared too little before the bonus wisp came";
            return;
        }
        if (both.sim.Ticks() >= nextCheck) {
            both.ExpectSameBalances("after " + App::Simulate::Duration(both.sim.Seconds()));
            if (HasFailure()) return;
            ++checked;
            nextCheck += 300 * Game::TicksPerSecond;
        }
    }
    both.ExpectSameBalances("at the end");
    EXPECT_GE(both.sim.Seconds(), options.hours * 3600.0);
    EXPECT_EQ(both.game.Quit(), 0);
}
