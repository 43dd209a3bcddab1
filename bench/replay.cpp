// The replay of an absence: the exact shortcut against the job-by-job replay,
// on a late Regular game and on the hardest state for the shortcut. Every
// benchmark first checks that both replays leave bit-identical states (unless
// VERDALUNE_REPLAY_UNCHECKED is set: for instruction counts under callgrind, where
// the year of jobs one by one would take hours; timed runs always check).
#include "../tests/support/ReplayReference.h"
#include "LateGame.h"

#include <benchmark/benchmark.h>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Verdalune::Core::GameHandler;
using R = Verdalune::Model::ForestResources;

constexpr double Day = 86400.0;
// Indexed by the benchmark argument: 0 is an hour, 1 a day, 2 thirty days and 3 a year.
const double Absences[] = {3600.0, Day, 30 * Day, 365 * Day};

// The screens listen to balance changes; so does this benchmark.
struct Listener {
    Listener() = default;
    // Both subscriptions capture this, so a copy would leave them counting into the original
    // object.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    // Declared before the subscriptions, so destroyed after them: the counters outlive the
    // callbacks that write to them.
    std::uint64_t updates = 0, unlocks = 0;
    Verdalune::Engine::Subscription counting =
        GameHandler::OnUpdateBalance.Subscribe([this](R) { ++updates; });
    Verdalune::Engine::Subscription unlocking =
        GameHandler::OnGeneratorUnlocked.Subscribe([this](R) { ++unlocks; });
};

// The slow counterpart of Game::Return. It takes the generators in the same order and with the
// same forest filter as the handlers were built, because one generator's jobs can change balances
// that a later one uses.
void ReplayReference(LateGame::Game& game) {
    for (auto& g : game.persist.GameData.Generators) {
        if (!g.WorksIn(game.persist.GameData.CurrentForest->Type) || !(g.IdleTime > 0.0f)) continue;
        Verdalune::Utils::ResourceDict income;
        ReplayReference::SimulateIdle(game.gameHandler, game.persist, g, income);
    }
}

std::string Fingerprint(const LateGame::Game& game) {
    std::string out;
    // Balances are compared by their bits, as printed decimals would hide small differences and ==
    // would treat 0.0 and -0.0 as equal.
    for (const auto& [r, v] : game.persist.GameData.Resources)
        out +=
            std::to_string(static_cast<int>(r)) + ":" + std::to_string(std::bit_cast<std::uint64_t>(v)) + " ";
    for (const auto& g : game.persist.GameData.Generators)
        out += g.Unlocked ? "U" : "l";
    return out;
}

LateGame::GameData Start(bool worst, double absence) {
    return worst ? LateGame::Worst(absence) : LateGame::Regular();
}

// Runs both once and stops the program if they differ.
void CheckIdentical(bool worst, double absence) {
    if (std::getenv("VERDALUNE_REPLAY_UNCHECKED")) return;
    static std::vector<std::pair<bool, double>> checked;
    for (const auto& c : checked)
        if (c == std::pair{worst, absence}) return;
    checked.emplace_back(worst, absence);
    LateGame::Game fast(Start(worst, absence)), reference(Start(worst, absence));
    fast.Away(static_cast<float>(absence));
    reference.Away(static_cast<float>(absence));
    {
        Listener l;
        fast.Return();
    }
    {
        Listener l;
        ReplayReference(reference);
    }
    if (Fingerprint(fast) != Fingerprint(reference)) {
        std::fprintf(stderr, "REPLAY MISMATCH (%s state, %.0f s away)\n fast:      %s\n reference: %s\n",
                     worst ? "worst" : "late-game", absence, Fingerprint(fast).c_str(),
                     Fingerprint(reference).c_str());
        std::abort();
    }
}

void Run(benchmark::State& state, bool worst, bool exact) {
    const double absence = Absences[state.range(0)];
    // Runs before the listener below exists, so the updates of the check are not counted.
    CheckIdentical(worst, absence);
    const LateGame::GameData start = Start(worst, absence);
    Listener listener;
    for (auto _ : state) {
        state.PauseTiming();
        // A replay changes the balances, so every iteration needs a fresh game, built from the
        // start state while the clock is stopped.
        auto game = std::make_unique<LateGame::Game>(start);
        game->Away(static_cast<float>(absence));
        state.ResumeTiming();
        if (exact)
            game->Return();
        else
            ReplayReference(*game);
        benchmark::DoNotOptimize(game->persist.GameData.Resources.Get(R::Water));
        state.PauseTiming(); // the game's teardown is not part of the replay
        game.reset();
        state.ResumeTiming();
    }
    state.counters["absence_days"] = absence / Day;
    // The listener counts over all iterations, hence the division to get the updates of a single
    // replay.
    state.counters["updates_per_run"] =
        static_cast<double>(listener.updates) / static_cast<double>(state.iterations());
}

void BM_ExactReplay(benchmark::State& state) {
    Run(state, false, true);
}
void BM_JobByJobReplay(benchmark::State& state) {
    Run(state, false, false);
}
void BM_ExactReplayWorstState(benchmark::State& state) {
    Run(state, true, true);
}
void BM_JobByJobReplayWorstState(benchmark::State& state) {
    Run(state, true, false);
}

} // namespace

BENCHMARK(BM_ExactReplay)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JobByJobReplay)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
// The job-by-job cost grows with the absence, so the two longest ones run a single iteration.
BENCHMARK(BM_JobByJobReplay)->DenseRange(2, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactReplayWorstState)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JobByJobReplayWorstState)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);
