// The simulator's results are the composed game's: an hour of a strategy, every
// tap and absence of it played at the same moment through the protocol too, holds
// the same balances, bit for bit, at every five minutes and at the end. The way
// to a button on screen (the mouse wheel turned over a list, a switch of panels,
// a wait for a card or a story page, a bonus wisp tapped away) takes frames the
// simulated player does not spend; those frames are played on the simulator's
// side as well, so both play exactly the same frames, taps and absences.

#include "GameSession.h"
#include "app/simulate/SimGame.h"
#include "app/simulate/Simulator.h"
#include "economy/GameHandler.h"
#include "model/Extensions.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace Verdalune;
using App::Simulate::Game;
using App::Simulate::Move;
using nlohmann::json;
using Testing::GameSession;

namespace {

// The debug flavours (sanitizers, no developer tools) run the game several times
// slower: they compare the first ten minutes (the first knowledge bought), the
// release build the whole hour.
#ifdef NDEBUG
constexpr double Hours = 1;
#else
constexpr double Hours = 1.0 / 6;
#endif

constexpr const char* GeneratorList = "GeneratorsListView/GeneratorList";
constexpr const char* WispList = "WispKnowledgeList/WispList";
// Canvas units a notch of the wheel moves a list.
constexpr double UnitsPerNotch = 90;

using Balances = std::vector<std::pair<std::string, double>>;

Balances FromState(const json& resources) {
    Balances out;
    for (const auto& entry : resources)
        out.emplace_back(entry[0].get<std::string>(), entry[1].get<double>());
    return out;
}

Balances FromGame(const Game& sim) {
    Balances out;
    for (const auto& [resource, amount] : sim.Data().Resources)
        out.emplace_back(Utils::Extensions::Readable(resource), amount);
    return out;
}

// Every absence saves the game and loads it again, each save flushed to the disk:
// thousands of them go to memory where the system has a memory file system.
std::shared_ptr<TempDir> SessionDirectory() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) {
        try {
            return std::make_shared<TempDir>("/dev/shm");
        } catch (const std::filesystem::filesystem_error&) {
        }
    }
    return std::make_shared<TempDir>();
}

// The protocol's player: makes each of the simulated player's moves by taps on what
// is on screen, and plays every frame its way there takes on the simulator's game.
struct ProtocolPlayer {
    GameSession game{SessionDirectory(), GameSession::Options{}};
    std::string panel = "Forest";
    std::map<std::string, std::vector<double>> lists; // a list's rect, looked up once
    std::vector<std::string> history;
    int wispsTappedAway = 0, windowsClosed = 0, scrolls = 0, refusedOutOfSight = 0;
    // The row tapped last, while the list has not moved since: tapped again at once.
    std::string lastTapped;
    // Absences sent whose answers are still to read: the next command goes out first.
    int pending = 0;

    json Send(const std::string& command) {
        game.Write(command + "\n");
        for (; pending > 0; --pending) {
            const json answer = game.ReadAnswer();
            EXPECT_EQ(answer.value("ok", false), true) << "away -> " << answer.dump();
        }
        return game.ReadAnswer();
    }
    json Ok(const std::string& command) {
        const json answer = Send(command);
        EXPECT_EQ(answer.value("ok", false), true) << command << " -> " << answer.dump();
        return answer;
    }
    void Away(std::int64_t ticks) {
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%.7f", static_cast<double>(ticks) / Game::TicksPerSecond);
        game.Write(std::string("away ") + seconds + "\n");
        ++pending;
    }
    bool Shows(const std::string& name) { return !Ok("find " + GameSession::Quoted(name))["paths"].empty(); }

    // A command of the way to a button: its frames, played on the simulator too.
    void Navigate(Game& sim, const std::string& command) {
        const json answer = Ok(command);
        history.push_back(command);
        if (command.rfind("wheel ", 0) == 0 || command.rfind("tap LocationButton_", 0) == 0)
            lastTapped.clear();
        long long frames = 0;
        if (answer.contains("frames"))
            frames = answer["frames"].get<long long>();
        else if (command.rfind("tap ", 0) == 0)
            frames = 2;
        else if (command.rfind("wheel ", 0) == 0)
            frames = 1;
        for (long long f = 0; f < frames; ++f)
            sim.Frame();
    }
    // A tap on what a window or the wisp put over the screen, once it takes taps.
    void TapAway(Game& sim, const std::string& path) {
        for (int i = 0; i < 30 && Shows(path); ++i) {
            const json answer = Send("tap " + GameSession::Quoted(path));
            if (answer.value("ok", false)) {
                history.push_back("tap " + path);
                sim.Frame();
                sim.Frame();
                return;
            }
            Navigate(sim, "frames 6"); // still fading in
        }
    }

    std::vector<double> ListRect(const std::string& list) {
        auto& rect = lists[list];
        if (rect.empty())
            rect = Ok("ui " + GameSession::Quoted(list))["tree"]["rect"].get<std::vector<double>>();
        return rect;
    }
    // The list turned with the wheel, when need be, until the whole of `path` shows in it.
    void Scroll(Game& sim, const std::string& path, const std::string& list) {
        const std::vector<double> area = ListRect(list);
        const json target = Ok("ui " + GameSession::Quoted(path))["tree"];
        ASSERT_FALSE(target.is_null()) << path;
        const double top = target["rect"][1].get<double>(), bottom = top + target["rect"][3].get<double>();
        constexpr double margin = 12;
        double units = 0;
        if (top < area[1])
            units = area[1] - top + margin; // above: bring it down
        else if (bottom > area[1] + area[3])
            units = area[1] + area[3] - bottom - margin; // below: bring it up
        if (units == 0) return;
        char notches[48];
        std::snprintf(notches, sizeof notches, "%.4f", units / UnitsPerNotch);
        ++scrolls;
        Navigate(sim, "wheel " + GameSession::Quoted(list) + " " + notches);
    }

    // The tap of a move, once whatever is in its way is gone: its frames are the
    // move's own, which the simulator plays as it makes the move.
    void TapForTheMove(Game& sim, const std::string& path, const char* list) {
        // Another row than the last: looked at first, the list turned to it.
        if (list && path != lastTapped) Scroll(sim, path, list);
        for (int tries = 0; tries < 12; ++tries) {
            const json answer = Send("tap " + GameSession::Quoted(path));
            if (answer.value("ok", false)) {
                if (list) lastTapped = path;
                history.push_back("tap " + path + " @" + std::to_string(sim.Seconds()));
                EXPECT_EQ(answer.value("interactable", false), true) << path << " @" << sim.Seconds();
                return;
            }
            const std::string error = answer.value("error", "");
            if (error.find("BonusWisp") != std::string::npos) {
                ++wispsTappedAway;
                TapAway(sim, "BonusWisp");
                TapAway(sim, "WispRewardWindow/Card/_Confirm");
            } else if (error.find("WispRewardWindow") != std::string::npos) {
                TapAway(sim, "WispRewardWindow/Card/_Confirm");
            } else if (error.find("IdleIncomeDialog") != std::string::npos) {
                ++windowsClosed;
                TapAway(sim, "IdleIncomeDialog/Card/acceptButton");
            } else if (list && error.find("no visible part") != std::string::npos) {
                ++refusedOutOfSight;
                Scroll(sim, path, list);
            } else {
                FAIL() << path << " @" << sim.Seconds() << " -> " << answer.dump();
            }
            if (testing::Test::HasFatalFailure()) return;
        }
        FAIL() << path << " stays out of reach";
    }

    void ShowPanel(Game& sim, const std::string& wanted) {
        if (panel == wanted) return;
        Navigate(sim, "tap LocationButton_" + wanted);
        panel = wanted;
    }
    // What shows only at the screen's next look (a card, a story page): waited for.
    void WaitFor(Game& sim, const std::string& name) {
        for (int i = 0; i < 12 && !Shows(name); ++i)
            Navigate(sim, "wait 0.5");
        ASSERT_TRUE(Shows(name)) << name << " @" << sim.Seconds();
    }

    void BeforeMove(Game& sim, const Move& move) {
        switch (move.kind) {
        case Move::Kind::Generator: {
            const Model::Generator* g = sim.Data().FindGenerator(move.resource);
            ASSERT_NE(g, nullptr);
            ShowPanel(sim, "Forest");
            const auto wanted = static_cast<Core::GameHandler::BuyType>(move.buyCount);
            // The buy-count button, tapped round as the simulated player does.
            for (int i = 0;
                 !g->Clicker() && sim.Handler().BuyCount != wanted && i < Core::GameHandler::BuyTypeCount;
                 ++i) {
                TapForTheMove(sim, "BuyCountButton", nullptr);
                sim.TapBuyCount();
            }
            TapForTheMove(sim, Utils::Extensions::Readable(move.resource) + "Generator/actionButton",
                          GeneratorList);
            break;
        }
        case Move::Kind::Knowledge: {
            ShowPanel(sim, "Wisps");
            const std::string card = "WispKnowledgePanel_" + std::to_string(move.id);
            WaitFor(sim, card);
            TapForTheMove(sim, card + "/actionButton", WispList);
            break;
        }
        case Move::Kind::NextStory:
            WaitFor(sim, "_NextStoryButton");
            TapForTheMove(sim, "_NextStoryButton", nullptr);
            break;
        default:
            FAIL() << "the hour asks for a move this test does not play: " << move.Describe();
        }
    }

    void ExpectSameBalances(const Game& sim, const std::string& when) {
        const json state = Ok("state")["state"];
        std::string tail;
        for (std::size_t i = history.size() > 12 ? history.size() - 12 : 0; i < history.size(); ++i)
            tail += history[i] + "\n";
        EXPECT_EQ(FromState(state["resources"]), FromGame(sim)) << when << ", the last commands:\n" << tail;
    }
};

} // namespace

TEST(SimulatorEquivalence, AnHourOfAStrategyPlayedThroughTheProtocolHoldsTheSameBalances) {
    ProtocolPlayer protocol;
    App::Simulate::RunOptions options;
    options.strategy = "payback";
    options.hours = Hours;
    options.tapsPerSecond = 1;
    std::int64_t nextCheck = 0;
    int checks = 0;
    options.beforeMove = [&](Game& sim, const Move& move) {
        if (!testing::Test::HasFailure()) protocol.BeforeMove(sim, move);
    };
    options.beforeAway = [&](Game& sim, std::int64_t ticks) {
        if (testing::Test::HasFailure()) return;
        if (sim.Ticks() >= nextCheck) {
            protocol.ExpectSameBalances(sim, "after " + App::Simulate::Duration(sim.Seconds()));
            ++checks;
            nextCheck += 300 * Game::TicksPerSecond;
        }
        protocol.Away(ticks);
    };
    const App::Simulate::RunResult run = App::Simulate::Run(options);
    ASSERT_FALSE(HasFailure());

    // The end, after the last absence: the run's own last state against the protocol's
    // (whose answer to that absence is read first).
    EXPECT_EQ(FromState(protocol.Ok("state")["state"]["resources"]),
              FromState(json::parse(run.finalState)["resources"]));
    EXPECT_EQ(checks, static_cast<int>(std::ceil(Hours * 12 - 1e-9))) << "a comparison every five minutes";
    // An hour of play that gets somewhere: the knowledge bought, the Ants working.
    int knowledge = 0;
    for (const App::Simulate::Milestone& m : run.milestones)
        knowledge += m.kind == "knowledge";
    EXPECT_GE(knowledge, Hours >= 1 ? 4 : 1);
    std::printf("%s: %zu milestones, %lld taps, %d scrolls (%d after a tap out of sight), %d wisps and %d "
                "windows tapped away\n",
                App::Simulate::Duration(Hours * 3600).c_str(), run.milestones.size(),
                static_cast<long long>(run.moves), protocol.scrolls, protocol.refusedOutOfSight,
                protocol.wispsTappedAway, protocol.windowsClosed);
    EXPECT_EQ(protocol.game.Quit(), 0);
}
