#pragma once
// The balance simulator: one strategy plays the game's rules for a number of
// hours from one forest, jumping from moment to moment. At a moment the player
// looks (story pages, the knowledge list), makes the strategy's moves, each a tap,
// and leaves until the next moment, which is the next finished job of any
// generator (so no part of a job is lost to the game's rule that a replay drops
// what is left of one), or the next tap when nothing runs. What happened is kept
// as milestones (every first) and balances at log-spaced times.

#include "app/simulate/SimGame.h"
#include "model/ForestResources.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Verdalune::App::Simulate {

struct RunOptions {
    Model::ForestType forest = Model::ForestType::Regular;
    std::string strategy = "forester";
    double hours = 24;
    std::uint64_t seed = 0;
    double tapsPerSecond = 2;
    // The longest absence between two moments.
    double longestStepSeconds = 60;
    // Told the share of the run done, now and then.
    std::function<void(double)> progress;
    // Told just before the tap of every move and before every absence: the
    // decisions, to play them elsewhere in step. A hook may play frames of the
    // game first (what the way to a button takes somewhere else).
    std::function<void(Game&, const Move&)> beforeMove;
    std::function<void(Game&, std::int64_t ticks)> beforeAway;
};

struct Milestone {
    double seconds = 0;
    std::string forest, kind, what;
};

struct Sample {
    double seconds = 0;
    std::string forest;
    std::vector<std::pair<Model::ForestResources, double>> balances;
};

// A stretch with nothing new, between two milestones (or the run's ends).
struct DeadStretch {
    double from = 0, to = 0;
    std::string before, after;
    double Length() const { return to - from; }
};

struct RunResult {
    std::string forest, strategy;
    double hours = 0;
    std::vector<Milestone> milestones;
    std::vector<Sample> samples;
    std::vector<DeadStretch> longestDead; // longest first, at most five
    std::optional<double> firstMigration, allForests;
    int forestsSeen = 1;
    std::int64_t moments = 0, moves = 0;
    double wallSeconds = 0;
    std::string finalState; // the balances at the end, as the state line of --play
};

// Log-spaced sample times up to `seconds`: 20 a decade from one second.
std::vector<double> SampleTimes(double seconds);

RunResult Run(const RunOptions& options);

// "1h05m", "12m30s", "45s".
std::string Duration(double seconds);
// One line: what the run reached and how fast.
std::string Summary(const RunResult& result);

} // namespace Verdalune::App::Simulate
