#include "Headless.h"

#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/core/DateTime.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/io/DataDirectory.h"
#include "model/Calculations.h"
#include "model/NumberText.h"
#include "persistence/PersistData.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

namespace Verdalune {

namespace {

using Model::ForestResources;

constexpr int FramesPerSecond = 60;
// Bad arguments exit with 2, an unusable data directory with 1.
constexpr int SaveFailedExitCode = 3;
// Longer runs would take hours of machine time; a typo rather than a wish.
constexpr double MaxPlaySeconds = 1'000'000.0;

constexpr std::string_view Usage =
    "usage: verdalune --headless [--data-dir DIR] --play SECONDS [--clock TICKS]\n"
    "  --play SECONDS  seconds of play at 60 frames a second, 0 to 1000000 (0 prints the state as loaded)\n"
    "  --data-dir DIR  where the game keeps its files (created when missing); the save there is loaded\n"
    "                  at the start and written at the end\n"
    "  --clock TICKS   start the device clock at this local date-time tick count and move it with the "
    "frames\n";

std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseTicks(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Number(double value) {
    if (std::isfinite(value)) return Utils::RoundTripText(value);
    return std::isnan(value) ? "\"NaN\"" : (value > 0 ? "\"Infinity\"" : "\"-Infinity\"");
}

std::string_view ResourceName(ForestResources r) {
    const auto i = static_cast<std::size_t>(r);
    return i < Model::ForestResourcesNames.size() ? Model::ForestResourcesNames[i] : "None";
}

float CostModifierOf(const Model::GameData& data, const Model::Generator& g) {
    const float f = data.CurrentForest ? data.CurrentForest->CostModifier[g.Resource] : 0.0f;
    return f == 0.0f ? 1.0f : f;
}

// What a simple player does: the cheapest generator whose every price line the
// balances can pay for one more unit, bought once. Clickers are pressed, not bought.
void BuyCheapest(Core::GameHandler& game, Model::GameData& data) {
    Model::Generator* cheapest = nullptr;
    double lowest = std::numeric_limits<double>::infinity();
    for (Model::Generator& g : data.Generators) {
        if (!g.Unlocked || g.Clicker() || (data.CurrentForest && !g.WorksIn(data.CurrentForest->Type)))
            continue;
        const double owned = data.Resources.Get(g.Resource);
        const float f = CostModifierOf(data, g);
        double total = 0.0;
        bool affordable = true;
        for (const Model::CostModel& line : g.Costs) {
            const double price = Calculations::CalculateCost(line, owned, 1.0, f);
            affordable = affordable && price <= data.Resources.Get(line.Resource);
            total += price;
        }
        if (affordable && total < lowest) {
            lowest = total;
            cheapest = &g;
        }
    }
    if (cheapest) game.BuyGenerator(*cheapest);
}

} // namespace

HeadlessParse ParseHeadless(int argc, char** argv) {
    HeadlessParse result;
    HeadlessOptions options;
    bool sawPlay = false, sawDir = false, sawClock = false;
    const auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") continue;
        if (arg != "--play" && arg != "--data-dir" && arg != "--clock")
            return fail("unknown argument '" + std::string(arg) + "'");
        if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        if (arg == "--play") {
            if (sawPlay) return fail("--play given twice");
            sawPlay = true;
            const auto seconds = ParseSeconds(value);
            if (!seconds) return fail("--play needs a number of seconds, not '" + std::string(value) + "'");
            if (*seconds < 0.0 || *seconds > MaxPlaySeconds)
                return fail("--play must be between 0 and 1000000 seconds, not " + std::string(value));
            options.seconds = *seconds;
        } else if (arg == "--data-dir") {
            if (sawDir) return fail("--data-dir given twice");
            sawDir = true;
            if (value.empty()) return fail("--data-dir needs a directory");
            options.dataDir = std::string(value);
        } else {
            if (sawClock) return fail("--clock given twice");
            sawClock = true;
            const auto ticks = ParseTicks(value);
            if (!ticks || *ticks < 0 || *ticks > Engine::DateTime::MaxTicks)
                return fail("--clock needs a tick count between 0 and " +
                            std::to_string(Engine::DateTime::MaxTicks));
            options.clockTicks = *ticks;
        }
    }
    if (!sawPlay) return fail("--play is required");
    result.options = options;
    return result;
}

std::string HeadlessStateJson(const Model::GameData& data, double seconds) {
    std::string out = "{\"forest\": ";
    if (data.CurrentForest && Model::IsDefined(data.CurrentForest->Type))
        out += "\"" +
               std::string(Model::ForestTypeNames[static_cast<std::size_t>(data.CurrentForest->Type)]) + "\"";
    else
        out += "null";
    out += ", \"seconds\": " + Number(seconds) + ", \"resources\": [";
    bool first = true;
    for (const auto& [resource, amount] : data.Resources) {
        out +=
            (first ? "[\"" : ", [\"") + std::string(ResourceName(resource)) + "\", " + Number(amount) + "]";
        first = false;
    }
    out += "], \"generators\": [";
    first = true;
    for (const Model::Generator& g : data.Generators) {
        // A clicker has no units: its resource's balance is what it made.
        const double owned = g.Clicker() ? 0.0 : data.Resources.Get(g.Resource);
        out += (first ? "[\"" : ", [\"") + std::string(ResourceName(g.Resource)) +
               "\", {\"unlocked\": " + (g.Unlocked ? "true" : "false") + ", \"owned\": " + Number(owned) +
               ", \"timerCurrent\": " + Number(static_cast<double>(g.TimerCurrent)) + "}]";
        first = false;
    }
    out += "]}";
    return out;
}

int RunHeadless(int argc, char** argv) {
    const HeadlessParse parsed = ParseHeadless(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "verdalune: %s\n%.*s", parsed.error.c_str(), static_cast<int>(Usage.size()),
                     Usage.data());
        return 2;
    }
    const HeadlessOptions& options = *parsed.options;
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (ec || !std::filesystem::is_directory(options.dataDir, ec)) {
            std::fprintf(stderr, "verdalune: cannot use '%s' as the data directory\n",
                         options.dataDir.c_str());
            return 1;
        }
        Engine::DataDirectory::Set(Engine::DataDirectory::Resolve(options.dataDir));
    }
    if (Engine::DataDirectory::Get().empty()) {
        std::fprintf(stderr, "verdalune: no data directory (no home directory): give --data-dir\n");
        return 1;
    }
    const std::optional<Engine::DateTime> clockStart =
        options.clockTicks ? std::optional(Engine::DateTime(*options.clockTicks, Engine::DateTimeKind::Local))
                           : std::nullopt;
    if (clockStart) Engine::Clock::Set(*clockStart);

    std::optional<std::string> saveError;
    const Engine::Subscription saveFailures =
        Core::PersistData::OnSaveFailed.Subscribe([&saveError](const std::string& why) { saveError = why; });
    std::string state;
    {
        Engine::Scene scene("GameScene");
        Engine::TemplateRegistry templates;
        Engine::Container container(scene, templates);
        Engine::GameObject& installer = scene.CreateObject("Installer");
        // As at a cold start of the app: the persistence object loads the save when
        // it is enabled, before the game handler builds the timers of its forest.
        container.Bind<Core::PersistData>().FromNewComponentOn(installer).NonLazy();
        container.Bind<Core::GameHandler>().FromNewComponentOn(installer).NonLazy();
        container.BindFactory<Core::GeneratorHandler::Factory>().FromNewObject();
        container.ResolveEagers();
        Core::PersistData& persist = *container.Resolve<Core::PersistData>();
        Core::GameHandler& game = *container.Resolve<Core::GameHandler>();

        // A first frame that takes no time starts every object: the timers that
        // wait for their first update replay the absence now, so even a run of
        // no play saves what the time away produced.
        scene.RunFrame(0.0f);

        std::int64_t frame = 0;
        scene.SetInputStep([&] {
            Model::GameData& data = persist.GameData;
            // The Water row is pressed whenever its run is over, as a player taps it.
            if (Core::GeneratorHandler* const* water =
                    game.GeneratorHandlersDict().Find(ForestResources::Water)) {
                Core::GeneratorHandler& handler = **water;
                if (handler.Generator() && handler.Generator()->Unlocked && !handler.TimerStarted() &&
                    game.BuyGenerator(*handler.Generator()))
                    handler.StartTimer(true);
            }
            if (frame > 0 && frame % FramesPerSecond == 0) BuyCheapest(game, data);
        });

        const auto frames = static_cast<std::int64_t>(std::llround(options.seconds * FramesPerSecond));
        constexpr float dt = 1.0f / FramesPerSecond;
        for (frame = 0; frame < frames; ++frame) {
            scene.RunFrame(dt);
            if (clockStart)
                Engine::Clock::Set(
                    clockStart->AddTicks((frame + 1) * Engine::TimeSpan::TicksPerSecond / FramesPerSecond));
        }
        state = HeadlessStateJson(persist.GameData, options.seconds);
        // The app closing: every object is disabled, and the persistence object's
        // disable writes the save.
        scene.Clear();
    }
    std::printf("%s\n", state.c_str());
    std::fflush(stdout);
    if (saveError) {
        std::fprintf(stderr, "verdalune: %s\n", saveError->c_str());
        return SaveFailedExitCode;
    }
    return 0;
}

} // namespace Verdalune
