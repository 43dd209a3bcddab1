#include "app/HeadlessPlay.h"

#include "app/Application.h"
#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/di/Container.h"
#include "model/Calculations.h"
#include "utils/Json.h"
#include "persistence/PersistData.h"

#include <limits>
#include <stdexcept>
#include <string_view>

namespace Verdalune::App {

namespace {

using Model::ForestResources;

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

// The Water row pressed whenever its run is over, as a player taps it.
void PressWater(Core::GameHandler& game) {
    Core::GeneratorHandler* const* water = game.GeneratorHandlersDict().Find(ForestResources::Water);
    if (!water) return;
    Core::GeneratorHandler& handler = **water;
    if (handler.Generator() && handler.Generator()->Unlocked && !handler.TimerStarted()) game.PressGenerator(handler);
}

} // namespace

std::string StateJson(const Model::GameData& data, double seconds) {
    using Utils::Json;
    Json state = Json::MakeObject();
    state.Set("forest", data.CurrentForest && Model::IsDefined(data.CurrentForest->Type)
                            ? Json(Model::ForestTypeNames[static_cast<std::size_t>(data.CurrentForest->Type)])
                            : Json());
    state.Set("seconds", seconds);
    Json resources = Json::MakeArray();
    for (const auto& [resource, amount] : data.Resources)
        resources.Push(Json(Json::Array{Json(ResourceName(resource)), Json(amount)}));
    state.Set("resources", std::move(resources));
    Json generators = Json::MakeArray();
    for (const Model::Generator& g : data.Generators) {
        Json fields = Json::MakeObject();
        fields.Set("unlocked", g.Unlocked);
        // A clicker has no units: its resource's balance is what it made.
        fields.Set("owned", g.Clicker() ? 0.0 : data.Resources.Get(g.Resource));
        fields.Set("timerCurrent", g.TimerCurrent);
        generators.Push(Json(Json::Array{Json(ResourceName(g.Resource)), std::move(fields)}));
    }
    state.Set("generators", std::move(generators));
    return state.Dump();
}

PlayOutcome Play(const PlayOptions& options) {
    PlayOutcome outcome;
    const std::filesystem::path dataDirectory = Engine::DataDirectory::Resolve(
        options.dataDir.empty() ? std::nullopt : std::optional<std::string_view>(options.dataDir));
    if (dataDirectory.empty()) {
        outcome.status = PlayOutcome::Status::DataDirectoryUnusable;
        outcome.error = "no data directory (no home directory): give --data-dir";
        return outcome;
    }
    ApplicationOptions appOptions;
    appOptions.dataDirectory = dataDirectory;
    if (options.clockTicks)
        appOptions.clockStart = Engine::DateTime(*options.clockTicks, Engine::DateTimeKind::Local);
    Application app(std::move(appOptions));
    if (const auto error = app.Start()) {
        if (app.DataDirectoryInUse()) {
            outcome.status = PlayOutcome::Status::DataDirectoryInUse;
            outcome.error = *error;
            return outcome;
        }
        outcome.status = PlayOutcome::Status::DataDirectoryUnusable;
        outcome.error = "cannot use '" +
                        (options.dataDir.empty() ? dataDirectory.string() : options.dataDir) +
                        "' as the data directory: " + *error;
        return outcome;
    }

    std::optional<std::string> saveError;
    const Engine::Subscription saveFailures =
        Core::PersistData::OnSaveFailed.Subscribe([&saveError](const std::string& why) { saveError = why; });
    // As at a cold start of the app: the loading scene hands over to "GameScene",
    // whose persistence object loads the save before the game handler builds the
    // timers of its forest.
    app.Boot();
    app.RunFrame(0.0f);
    Engine::Container* game = app.GameContainer();
    if (!game) throw std::logic_error("The loading scene did not hand over to the game");
    Core::PersistData& persist = *game->Resolve<Core::PersistData>();
    Core::GameHandler& handler = *game->Resolve<Core::GameHandler>();

    // A first frame that takes no time starts every object: the timers that wait
    // for their first update replay the absence now, so even a run of no play
    // saves what the time away produced.
    app.RunFrame(0.0f);

    const auto frames =
        static_cast<std::int64_t>(std::llround(options.seconds * Application::FramesPerSecond));
    std::int64_t frame = 0;
    // Ended by the system, the run stops between two frames and closes as it always does.
    for (; frame < frames && !Engine::QuitSignal::Requested(); ++frame) {
        PressWater(handler);
        if (frame > 0 && frame % Application::FramesPerSecond == 0) BuyCheapest(handler, persist.GameData);
        app.RunFixedFrame();
    }
    if (const int signal = Engine::QuitSignal::Received())
        Engine::Log::Info("Ending on " + std::string(Engine::QuitSignal::Name(signal)) + " after " +
                          std::to_string(frame) + " frames: the game closes and saves");
    outcome.state = StateJson(persist.GameData, frame < frames ? static_cast<double>(frame) /
                                                                     Application::FramesPerSecond
                                                               : options.seconds);
    // The app closing: every object is disabled, and the persistence object's
    // disable writes the save.
    app.Quit();
    if (saveError) {
        outcome.status = PlayOutcome::Status::SaveFailed;
        outcome.error = *saveError;
    }
    return outcome;
}

} // namespace Verdalune::App
