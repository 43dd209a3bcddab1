#include "SimulateMode.h"

#include "Arguments.h"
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

constexpr std::string_view Usage =
    "usage: verdalune --simulate [--forest F|all] [--strategy NAME|all] [--hours H] [--seed N] [--out DIR]\n"
    "                            [--taps-per-second R]\n"
    "  plays the game's rules with each strategy from each forest and writes milestones.csv,\n"
    "  balances.csv and report.html into DIR (default: simulation)\n"
    "  F: Regular, Burning, Storm, Mangroves, Silent, Fairy, Lakes, Mountain, or all (default)\n"
    "  NAME: cheapest, payback, knowledge-first, forester, or all (default)\n"
    "  H: game hours per run, above 0 and at most 1000 (default 24); R: taps a second, 0 to 60 (default 2)\n";

struct Options {
    std::vector<Model::ForestType> forests;
    std::vector<std::string> strategies;
    double hours = 24;
    std::uint64_t seed = 0;
    double taps = 2;
    std::string out = "simulation";
};

std::optional<double> ParseNumber(std::string_view text, double low, double high) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

// The options, or the reason they are not.
std::variant<Options, std::string> Parse(int argc, char** argv) {
    Options o;
    std::optional<std::string> forest, strategy;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--simulate") continue;
        if (i + 1 >= argc) return std::string(arg) + " needs a value";
        const std::string_view value = argv[++i];
        if (arg == "--forest") {
            forest = std::string(value);
        } else if (arg == "--strategy") {
            strategy = std::string(value);
        } else if (arg == "--hours") {
            const auto h = ParseNumber(value, 0, 1000);
            if (!h || *h <= 0) return "--hours needs a number above 0 and at most 1000, not '" + std::string(value) + "'";
            o.hours = *h;
        } else if (arg == "--taps-per-second") {
            const auto r = ParseNumber(value, 0, 60);
            if (!r) return "--taps-per-second needs a number from 0 to 60, not '" + std::string(value) + "'";
            o.taps = *r;
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (error != std::errc() || end != value.data() + value.size())
                return "--seed needs a whole number from 0 to 18446744073709551615, not '" + std::string(value) + "'";
            o.seed = seed;
        } else if (arg == "--out") {
            if (auto why = CheckPathValue("--out", value, "a directory")) return *why;
            o.out = std::string(value);
        } else {
            return "unknown option '" + std::string(arg) + "'";
        }
    }
    if (!forest || *forest == "all") {
        for (int f = 0; f < Model::ForestTypeCount; ++f) o.forests.push_back(static_cast<Model::ForestType>(f));
    } else {
        const auto type = Model::ParseForestType(*forest);
        if (!type) return "no forest named '" + *forest + "'";
        o.forests.push_back(*type);
    }
    if (!strategy || *strategy == "all") {
        for (std::string_view s : App::Simulate::StrategyNames) o.strategies.emplace_back(s);
    } else {
        if (!App::Simulate::MakeStrategy(*strategy)) return "no strategy named '" + *strategy + "'";
        o.strategies.push_back(*strategy);
    }
    return o;
}

// A bar on standard error while it is a terminal: the run, and how far it is.
void ShowProgress(bool terminal, std::size_t run, std::size_t runs, const std::string& name, double done) {
    if (!terminal) return;
    constexpr int width = 30;
    const int filled = static_cast<int>(done * width);
    std::fprintf(stderr, "\r[%zu/%zu] %-28s [%s%s] %3d%%", run + 1, runs, name.c_str(),
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), '.').c_str(), static_cast<int>(done * 100));
    std::fflush(stderr);
}

} // namespace

bool IsSimulate(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--simulate") return true;
    return false;
}

int RunSimulate(int argc, char** argv) {
    auto parsed = Parse(argc, argv);
    if (auto* why = std::get_if<std::string>(&parsed)) {
        std::cerr << "verdalune: " << *why << "\n" << Usage;
        return ExitCode::Usage;
    }
    const Options& o = std::get<Options>(parsed);
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    std::vector<App::Simulate::RunResult> results;
    const std::size_t runs = o.forests.size() * o.strategies.size();
    try {
        for (const Model::ForestType forest : o.forests) {
            for (const std::string& strategy : o.strategies) {
                const std::size_t run = results.size();
                const std::string name = Utils::Extensions::Readable(forest) + " " + strategy;
                App::Simulate::RunOptions options;
                options.forest = forest;
                options.strategy = strategy;
                options.hours = o.hours;
                options.seed = o.seed;
                options.tapsPerSecond = o.taps;
                options.progress = [&](double done) { ShowProgress(terminal, run, runs, name, done); };
                results.push_back(App::Simulate::Run(options));
                if (terminal) std::fprintf(stderr, "\r\033[K");
                std::cout << App::Simulate::Summary(results.back()) << std::endl;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "verdalune: the simulation stopped: " << e.what() << "\n";
        return ExitCode::CannotStart;
    }
    if (auto error = App::Simulate::WriteReport(o.out, results)) {
        std::cerr << "verdalune: " << *error << "\n";
        return ExitCode::CannotStart;
    }
    std::cout << "wrote " << o.out << "/milestones.csv, balances.csv and report.html" << std::endl;
    return ExitCode::Ok;
}

} // namespace Verdalune
