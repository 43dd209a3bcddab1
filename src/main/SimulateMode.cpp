/*
 * Simulates every pairing of the chosen forests and strategies, one after another, and writes a
 * report over all the results. The names are resolved before the first run, so a misspelt one
 * costs no simulation time. Summaries go to standard output as each run ends, while the progress
 * bar stays on standard error, out of any redirected output. The report is written only after the
 * last run, so a simulation that stops early leaves its summaries but no report.
 */
#include "SimulateMode.h"

#include "ExitCodes.h"
#include "app/simulate/Report.h"
#include "app/simulate/Simulator.h"
#include "app/simulate/Strategy.h"
#include "model/ForestResources.h"
#include "model/Extensions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <variant>
#include <vector>

namespace Verdalune {

namespace {

// The two lists are crossed, not paired by index: 2 forests and 3 strategies make 6 runs.
struct Runs {
    std::vector<Model::ForestType> forests;
    std::vector<std::string> strategies;
};

// The forests and strategies the names ask for, or why not.
std::variant<Runs, std::string> Pick(const CommandLine& line) {
    Runs runs;
    if (line.forest == "all") {
        // Relies on the forest types being numbered from 0 to ForestTypeCount - 1 without gaps.
        for (int f = 0; f < Model::ForestTypeCount; ++f) runs.forests.push_back(static_cast<Model::ForestType>(f));
    } else {
        const auto type = Model::ParseForestType(line.forest);
        if (!type) return "no forest named '" + line.forest + "'";
        runs.forests.push_back(*type);
    }
    if (line.strategy == "all") {
        for (std::string_view s : App::Simulate::StrategyNames) runs.strategies.emplace_back(s);
    } else {
        // The strategy made here is dropped at once; the call only tests that the name is known,
        // and the run is given the name.
        if (!App::Simulate::MakeStrategy(line.strategy)) return "no strategy named '" + line.strategy + "'";
        runs.strategies.push_back(line.strategy);
    }
    return runs;
}

// A bar on standard error while it is a terminal: the run, and how far it is.
void ShowProgress(bool terminal, std::size_t run, std::size_t runs, const std::string& name, double done) {
    if (!terminal) return;
    constexpr int width = 30;
    // done must lie between 0 and 1, as a larger value would make the count of dots negative. Both
    // figures are cut, not rounded: 0.5 gives 15 of 30 marks and 50%, and 0.99 gives 29 marks, so
    // the bar is full only at 1.
    const int filled = static_cast<int>(done * width);
    // The carriage return with no newline draws each update over the last one, and the name is
    // padded to 28 characters to keep the bar in the same column.
    std::fprintf(stderr, "\r[%zu/%zu] %-28s [%s%s] %3d%%", run + 1, runs, name.c_str(),
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), '.').c_str(), static_cast<int>(done * 100));
    std::fflush(stderr);
}

} // namespace

int RunSimulate(const CommandLine& line) {
    auto picked = Pick(line);
    if (auto* why = std::get_if<std::string>(&picked)) {
        std::cerr << "verdalune: " << *why << "\n" << UsageOf(SimulateMode);
        return ExitCode::Usage;
    }
    // Refers into picked, which must therefore outlive the loops.
    const Runs& o = std::get<Runs>(picked);
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    std::vector<App::Simulate::RunResult> results;
    const std::size_t runs = o.forests.size() * o.strategies.size();
    try {
        for (const Model::ForestType forest : o.forests) {
            for (const std::string& strategy : o.strategies) {
                // One result is added for each finished run, so the size is also the zero-based
                // number of the current one; the bar shows it plus one.
                const std::size_t run = results.size();
                const std::string name = Utils::Extensions::Readable(forest) + " " + strategy;
                App::Simulate::RunOptions options;
                options.forest = forest;
                options.strategy = strategy;
                options.hours = line.hours;
                options.seed = line.seed;
                options.tapsPerSecond = line.tapsPerSecond;
                // Captures this iteration's locals by reference, so it must not be called once the
                // iteration is over.
                options.progress = [&](double done) { ShowProgress(terminal, run, runs, name, done); };
                results.push_back(App::Simulate::Run(options));
                // Returns to the start of the line and erases the bar, so the summary does not
                // land on its remains when both streams share a terminal.
                if (terminal) std::fprintf(stderr, "\r\033[K");
                std::cout << App::Simulate::Summary(results.back()) << std::endl;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "verdalune: the simulation stopped: " << e.what() << "\n";
        return ExitCode::CannotStart;
    }
    if (auto error = App::Simulate::WriteReport(line.out, results)) {
        std::cerr << "verdalune: " << *error << "\n";
        return ExitCode::CannotStart;
    }
    std::cout << "wrote " << line.out << "/milestones.csv, balances.csv and report.html" << std::endl;
    return ExitCode::Ok;
}

} // namespace Verdalune
