/*
 * Plays one strategy through a game in simulated time and records what it reached. Run alternates
 * between moments, when the strategy makes moves, and absences, when the game runs on by itself,
 * until the wanted hours have passed in ticks. Milestones arrive through a callback on the game
 * while moves and absences play, and balances are sampled between the two. At the end the
 * milestones yield the longest dead stretches, and Summary turns the result into one line.
 */
#include "app/simulate/Simulator.h"

#include "app/HeadlessPlay.h"
#include "app/simulate/Strategy.h"
#include "engine/core/Log.h"
#include "model/Extensions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace Verdalune::App::Simulate {

namespace {

std::string ForestName(const Game& game) {
    return game.Data().CurrentForest ? Utils::Extensions::Readable(game.Data().CurrentForest->Type) : "?";
}

bool ClickerPress(const Game& game, const Move& move) {
    if (move.kind != Move::Kind::Generator) return false;
    const Model::Generator* g = game.Data().FindGenerator(move.resource);
    return g && g->Clicker();
}

// Cuts the run at each milestone and keeps the five longest gaps. Milestones at 10, 10 and 50
// seconds with an end at 60 give 0-10, 10-50 and 50-60, returned as 10-50, 0-10, 50-60, since the
// stable sort leaves equal lengths in time order.
std::vector<DeadStretch> Longest(const std::vector<Milestone>& milestones, double end) {
    std::vector<DeadStretch> stretches;
    double from = 0;
    std::string before = "start";
    for (const Milestone& m : milestones) {
        // Milestones in the same second make no empty stretch, but the label still moves on, so
        // the next stretch names the last of them.
        if (m.seconds > from) stretches.push_back({from, m.seconds, before, m.kind + " " + m.what});
        from = std::max(from, m.seconds);
        before = m.kind + " " + m.what;
    }
    if (end > from) stretches.push_back({from, end, before, "end"});
    std::stable_sort(stretches.begin(), stretches.end(),
                     [](const DeadStretch& a, const DeadStretch& b) { return a.Length() > b.Length(); });
    if (stretches.size() > 5) stretches.resize(5);
    return stretches;
}

} // namespace

std::vector<double> SampleTimes(double seconds) {
    std::vector<double> times;
    for (int k = 0;; ++k) {
        const double t = std::pow(10.0, k / 20.0);
        if (t > seconds) break;
        times.push_back(t);
    }
    // The end is always sampled, even off the grid: 0.5 seconds gives just {0.5}, and 24 hours
    // gives 99 grid times plus 86400.
    if (times.empty() || times.back() < seconds) times.push_back(seconds);
    return times;
}

RunResult Run(const RunOptions& options) {
    std::unique_ptr<Strategy> strategy = MakeStrategy(options.strategy);
    if (!strategy) throw std::invalid_argument("no strategy named '" + options.strategy + "'");
    const auto started = std::chrono::steady_clock::now();
    // The rules' own log lines (a warning for a rule naming a missing generator,
    // the analytics wait) are no news to a designer: only errors come through.
    const Engine::Log::Sink previous = Engine::Log::SetSink([](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Error || level == Engine::LogLevel::Exception)
            std::fprintf(stderr, "[%s] %.*s\n", std::string(Engine::LogLevelName(level)).c_str(),
                         static_cast<int>(text.size()), text.data());
    });
    // Puts the old sink back on every way out, exceptions included. It is declared before the
    // game, so it is destroyed after it and the filter outlasts the game.
    struct RestoreLog {
        const Engine::Log::Sink& sink;
        ~RestoreLog() { Engine::Log::SetSink(sink); }
    } restoreLog{previous};

    RunResult result;
    result.strategy = std::string(strategy->Name());
    result.hours = options.hours;
    Game game(options.seed);
    std::set<std::string> forests{"Regular"};
    game.onMilestone = [&](const std::string& kind, const std::string& what) {
        result.milestones.push_back({game.Seconds(), ForestName(game), kind, what});
        if (kind == "migration" && !result.firstMigration) result.firstMigration = game.Seconds();
        if (kind == "forest") {
            forests.insert(what);
            if (forests.size() == Model::ForestTypeCount && !result.allForests) result.allForests = game.Seconds();
        }
    };
    if (options.forest != Model::ForestType::Regular) {
        game.EnterForest(options.forest);
        // The way in is no migration of the player's.
        result.firstMigration.reset();
        // Regular no longer counts as seen unless the run enters it later.
        forests = {Utils::Extensions::Readable(options.forest)};
        std::erase_if(result.milestones, [](const Milestone& m) { return m.kind == "migration"; });
    }
    result.forest = Utils::Extensions::Readable(options.forest);

    const auto end = static_cast<std::int64_t>(std::llround(options.hours * 3600.0 * Game::TicksPerSecond));
    const auto longest =
        std::max<std::int64_t>(1, std::llround(options.longestStepSeconds * Game::TicksPerSecond));
    const std::vector<double> sampleTimes = SampleTimes(options.hours * 3600.0);
    std::size_t nextSample = 0;
    double taps = 0;
    // Starts at the game's present tick, so time spent entering the forest earns no taps.
    std::int64_t tapsCountedTo = game.Ticks();
    // Set back by one interval so that the first moment already looks.
    double lastLook = -Game::StoryCheckSeconds;
    double reported = -1;

    const auto sample = [&] {
        // One absence can pass several sample times, and each gets the balances of now under its
        // planned time. A jump from 10 to 70 seconds fills the 16 times from 11.2 to 63.1 alike.
        while (nextSample < sampleTimes.size() && sampleTimes[nextSample] <= game.Seconds() + 1e-9) {
            Sample s{sampleTimes[nextSample], ForestName(game), {}};
            for (const auto& [resource, amount] : game.Data().Resources) s.balances.emplace_back(resource, amount);
            result.samples.push_back(std::move(s));
            ++nextSample;
        }
    };

    while (game.Ticks() < end) {
        ++result.moments;
        if (game.Seconds() - lastLook >= Game::StoryCheckSeconds) {
            game.CheckStory();
            game.LookAtKnowledge();
            lastLook = game.Seconds();
        }
        // Only whole taps can be spent; with 2.7 saved, two presses leave 0.7 for later.
        int tapsNow = static_cast<int>(taps);
        // The cap keeps a strategy that always finds a move from holding the run at one moment.
        // The end is tested again because moves can take ticks too.
        for (int i = 0; i < 64 && game.Ticks() < end; ++i) {
            const std::optional<Move> move = strategy->Next(game, tapsNow);
            if (!move) break;
            // Asked before the move is played, while the generator is still as the strategy saw
            // it.
            const bool press = ClickerPress(game, *move);
            if (options.beforeMove) options.beforeMove(game, *move);
            const bool done = game.Play(*move);
            ++result.moves;
            // A refused move counts in moves but costs no tap, and ends the moment so that time
            // goes on.
            if (!done) {
                strategy->Refused();
                break;
            }
            if (press) {
                --tapsNow;
                taps -= 1;
            }
        }
        sample();
        // Hours times 36 is one percent of the run in seconds, 864 for 24 hours.
        if (options.progress && game.Seconds() - reported >= options.hours * 36.0) {
            reported = game.Seconds();
            options.progress(std::min(1.0, game.Seconds() / (options.hours * 3600.0)));
        }
        if (game.Ticks() >= end) break;

        std::int64_t step = longest;
        if (const std::optional<std::int64_t> job = game.TicksToNextJob()) {
            step = std::min(step, *job);
        } else if (options.tapsPerSecond > 0) {
            // Nothing runs: back when the next tap is there.
            const double missing = std::max(0.0, 1.0 - (taps - std::floor(taps)));
            // With 3.25 taps saved, 0.75 is missing, which at 2 a second means 0.375 seconds away,
            // but at least one tick.
            step = std::min(step, std::max<std::int64_t>(
                                      1, std::llround(missing / options.tapsPerSecond * Game::TicksPerSecond)));
        }
        step = std::min(step, end - game.Ticks());
        if (options.beforeAway) options.beforeAway(game, step);
        game.Away(step);
        // A player taps at the rate as time goes, and holds back no more than a few seconds' worth.
        taps += options.tapsPerSecond * static_cast<double>(game.Ticks() - tapsCountedTo) / Game::TicksPerSecond;
        // At 2 a second at most 11 are held. The extra 1 lets slow rates reach a whole tap: at 0.1
        // a second the cap is 1.5, not 0.5.
        taps = std::min(taps, options.tapsPerSecond * 5 + 1);
        tapsCountedTo = game.Ticks();
    }
    sample();
    if (options.progress) options.progress(1.0);

    result.forestsSeen = static_cast<int>(forests.size());
    result.longestDead = Longest(result.milestones, game.Seconds());
    result.finalState = StateJson(game.Data(), game.Seconds());
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

// Rounds to whole seconds before splitting, so 59.6 becomes "1m00s". From an hour up the seconds
// are dropped: 3725 gives "1h02m".
std::string Duration(double seconds) {
    const auto total = static_cast<long long>(std::llround(seconds));
    const long long h = total / 3600, m = total % 3600 / 60, s = total % 60;
    char text[48];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lldh%02lldm", h, m);
    else if (m > 0)
        std::snprintf(text, sizeof text, "%lldm%02llds", m, s);
    else
        std::snprintf(text, sizeof text, "%llds", s);
    return text;
}

std::string Summary(const RunResult& r) {
    std::string line = r.forest + " " + r.strategy + " " + Duration(r.hours * 3600) + ": " +
                       std::to_string(r.milestones.size()) + " milestones";
    if (!r.milestones.empty()) line += ", last at " + Duration(r.milestones.back().seconds);
    if (!r.longestDead.empty())
        line += ", longest dead " + Duration(r.longestDead.front().Length()) + " (" +
                Duration(r.longestDead.front().from) + "-" + Duration(r.longestDead.front().to) + ")";
    line += ", first migration " + (r.firstMigration ? Duration(*r.firstMigration) : std::string("none"));
    line += ", forests seen " + std::to_string(r.forestsSeen);
    char wall[96];
    std::snprintf(wall, sizeof wall, ", %lld moments, %lld taps, %.2f s", static_cast<long long>(r.moments),
                  static_cast<long long>(r.moves), r.wallSeconds);
    return line + wall;
}

} // namespace Verdalune::App::Simulate
