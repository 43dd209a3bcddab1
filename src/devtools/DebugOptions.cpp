/*
 * Keeps a registry of named closures that act on the running game. The constructor fills it once;
 * Run looks a name up, checks that it may run and turns a standard exception into a failed result.
 * An option finds the game handler and the save data again whenever it needs them, so no reference
 * to a scene's objects outlives one call. Income and resource options credit through the game
 * handler, while a few others write the game data directly. A forest change goes through
 * Core::Reset::Confirm, and ChangeForest finishes its work in UnlockForest, called back when the
 * reset completes.
 */
#include "devtools/DebugOptions.h"

#include "content/ForestDefinition.h"
#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/SettingsStore.h"
#include "model/ForestModel.h"
#include "persistence/PersistData.h"
#include "reset/Reset.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <utility>

namespace Verdalune::DevTools {

using Core::GameHandler;
using Core::PersistData;
using Model::ForestResources;
using Model::ForestType;

namespace {

constexpr std::string_view ForestCategory = "Forest";
constexpr std::string_view ProgressCategory = "Progress";
constexpr std::string_view IncomeCategory = "Income";
constexpr std::string_view PanelsCategory = "Panels";
constexpr std::string_view ResetCategory = "Reset";

// The resources with an Add_<Resource>_1/_100/_alot family, in the panel's order.
// The family's name is also its category text.
struct Family {
    // Used in the option names and as the category, and need not match the enumerator: "Sun"
    // credits ForestResources::Energy, through Add_Sun_1 and its siblings.
    std::string_view name;
    ForestResources resource;
};
// The size must equal the number of rows. A larger size would still compile, leaving entries with
// an empty name that register as "Add__1" and so on.
constexpr std::array<Family, 36> ResourceFamilies{{
    {"None", ForestResources::None},
    {"Water", ForestResources::Water},
    {"Root", ForestResources::Root},
    {"Bark", ForestResources::Bark},
    {"Leaf", ForestResources::Leaf},
    {"Branch", ForestResources::Branch},
    {"Sun", ForestResources::Energy},
    {"FruitBranch", ForestResources::FruitBranch},
    {"Fruit", ForestResources::Fruit},
    {"Resin", ForestResources::Resin},
    {"Ants", ForestResources::Ants},
    {"Wisps", ForestResources::Wisps},
    {"ForestEssence", ForestResources::ForestEssence},
    {"Soil", ForestResources::Soil},
    {"Cone", ForestResources::Cone},
    {"Seed", ForestResources::Seed},
    {"Sapling", ForestResources::Sapling},
    {"RootCore", ForestResources::RootCore},
    {"MovingRoots", ForestResources::MovingRoots},
    {"Movement", ForestResources::Movement},
    {"PlanterAnt", ForestResources::PlanterAnt},
    {"ForestPatch", ForestResources::ForestPatch},
    {"Oak", ForestResources::Oak},
    {"Acorn", ForestResources::Acorn},
    {"Boar", ForestResources::Boar},
    {"TreeDisease", ForestResources::TreeDisease},
    {"Woodpecker", ForestResources::Woodpecker},
    {"Lumberjack", ForestResources::Lumberjack},
    {"BoarDen", ForestResources::BoarDen},
    {"Hunter", ForestResources::Hunter},
    {"Bear", ForestResources::Bear},
    {"BearLiar", ForestResources::BearLiar},
    {"HunterSquad", ForestResources::HunterSquad},
    {"Ent", ForestResources::Ent},
    {"Wildfire", ForestResources::Wildfire},
    {"IceWind", ForestResources::IceWind},
}};

// The first component of type T in the active part of the scene.
template <class T>
T* FindInScene(const Engine::Scene& scene) {
    // Roots are tried in index order, so with several matches the one under the lowest root wins.
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
        if (T* found = scene.GetRoot(i).GetComponentInChildren<T>()) return found;
    return nullptr;
}

} // namespace

// The closures capture this, so the object must stay where it was built. Registration order is the
// order of Options().
DebugOptions::DebugOptions(SceneSource activeScene, Engine::SettingsStore& settings)
    : activeScene(std::move(activeScene)), settings(settings) {
    // The flag is the outer loop, which lists every Basic option before the first Unlocked one.
    for (const bool unlocked : {false, true})
        for (int f = 0; f < Model::ForestTypeCount; ++f) {
            const auto forest = static_cast<ForestType>(f);
            // The name is looked up by the enumerator's integer value, so ForestTypeNames has to
            // stay in the order of ForestType.
            Register("ChangeTo" + std::string(Model::ForestTypeNames[static_cast<std::size_t>(f)]) +
                         (unlocked ? "Unlocked" : "Basic"),
                     ForestCategory, [this, forest, unlocked] { ChangeForest(forest, unlocked); });
        }
    Register("DeleteSettingsStore", ProgressCategory, [this] { DeleteSettingsStore(); });
    Register("Add_5Min", IncomeCategory, [this] { Add_5Min(); });
    Register("Add_1h", IncomeCategory, [this] { Add_1h(); });
    Register("Add_BunchWater", IncomeCategory, [this] { Add_BunchWater(); });
    Register("UnlockWisps", PanelsCategory, [this] { UnlockWisps(); });
    Register("UnlockSummary", PanelsCategory, [this] { UnlockSummary(); });
    Register("UnlockForestHealth", PanelsCategory, [this] { UnlockForestHealth(); });
    Register("UnlockResetPanel", PanelsCategory, [this] { UnlockResetPanel(); });
    Register("GetAllTravelTributes", ResetCategory, [this] { GetAllTravelTributes(); });
    Register("AddResetPoints_5", ResetCategory, [this] { AddResetPoints_5(); });
    Register("OpenBurningForest", ResetCategory, [this] { OpenBurningForest(); });
    for (const Family& family : ResourceFamilies) {
        const std::string prefix = "Add_" + std::string(family.name);
        const ForestResources resource = family.resource;
        // Three options for each family: for Water, Add_Water_1 credits 1, Add_Water_100 credits
        // 100 and Add_Water_alot credits ALot. The amount is captured by value because step is
        // gone once the loop moves on.
        for (const auto& step : {std::pair{"_1", 1.0}, std::pair{"_100", 100.0}, std::pair{"_alot", ALot}}) {
            const double amount = step.second;
            Register(prefix + step.first, family.name,
                     [this, resource, amount] { AddResource(resource, amount); });
        }
    }
    // Registered by hand because this resource has a single step instead of a family of three.
    Register("Add_ResetKnowledge_1", "ResetKnowledge",
             [this] { AddResource(ForestResources::ResetKnowledge, 1.0); });
}

void DebugOptions::Register(std::string name, std::string_view category, std::function<void()> run) {
    options.push_back(Option{std::move(name), std::string(category), std::move(run)});
}

// Exact, case-sensitive match; null when nothing fits. The pointer refers into the options vector,
// which stays valid because only the constructor adds entries.
const DebugOptions::Option* DebugOptions::Find(std::string_view name) const {
    for (const Option& option : options)
        if (option.name == name) return &option;
    return nullptr;
}

DebugOptions::RunResult DebugOptions::Run(std::string_view name, const std::vector<std::string>& arguments) {
    const Option* option = Find(name);
    if (!option) return {false, "unknown debug option '" + std::string(name) + "'"};
    if (!arguments.empty()) return {false, option->name + " takes no arguments"};
    // Only a gate: the result is dropped and the option searches again itself. It also holds back
    // options that touch no game data, such as DeleteSettingsStore.
    if (!FindGame()) return {false, "no game is loaded to run " + option->name + " on"};
    // Changes made before a throw are kept, since nothing is rolled back here.
    try {
        option->run();
    } catch (const std::exception& e) {
        Engine::Log::Exception("Debug option " + option->name + " failed: " + e.what());
        return {false, option->name + " failed: " + e.what()};
    }
    return {true, "ran " + option->name};
}

void DebugOptions::OnPropertyChanged(std::string_view propertyName) {
    PropertyChanged.Invoke(*this, propertyName);
}

// Both components must be present. An empty scene source is tested first, since calling an empty
// std::function throws.
std::optional<DebugOptions::Game> DebugOptions::FindGame() const {
    const Engine::Scene* scene = activeScene ? activeScene() : nullptr;
    GameHandler* gameHandler = scene ? FindInScene<GameHandler>(*scene) : nullptr;
    PersistData* persistData = scene ? FindInScene<PersistData>(*scene) : nullptr;
    if (!gameHandler || !persistData) {
        Engine::Log::Error("Debug options: no game is loaded");
        return std::nullopt;
    }
    return Game{*gameHandler, *persistData};
}

// ------------------------------------------------------------ forests

void DebugOptions::ChangeForest(ForestType forest, bool unlocked) {
    const std::optional<Game> game = FindGame();
    if (!game) return;
    Model::ForestModel model = Core::ForestDefinition::GetForestModelFromType(forest);
    // The callback takes no parameters, so the choice is handed to UnlockForest through this
    // member.
    _Unlocked = unlocked;
    // Subscribed before Confirm, because the completion is announced during the migration and a
    // later subscription would miss it. Basic changes subscribe too.
    unlockAfterReset = PersistData::OnResetCompleted.Subscribe(this, &DebugOptions::UnlockForest);
    Core::Reset::Confirm(game->gameHandler, std::move(model));
}

void DebugOptions::UnlockForest() {
    // Dropped first, since the announcement at the end of this method would otherwise call it
    // again without end.
    unlockAfterReset.Reset();
    const std::optional<Game> game = FindGame();
    if (!game) return;
    if (_Unlocked) {
        Model::GameData& data = game->persistData.GameData;
        for (Model::Generator& generator : data.Generators) {
            generator.Unlocked = true;
            // A negative category turns into a huge unsigned value, so the single upper-bound test
            // below rejects it as well.
            const auto category = static_cast<std::size_t>(generator.Category);
            if (category < static_cast<std::size_t>(Model::CategoryCount)) {
                // Grows the list just far enough: with 2 entries and category 4 it becomes 5 long,
                // entries 2 and 3 staying false.
                if (data.SeenGeneratorCategory.size() <= category)
                    data.SeenGeneratorCategory.resize(category + 1, false);
                data.SeenGeneratorCategory[category] = true;
            }
            // Straight into the balance: the second reset announcement below rebuilds every screen.
            data.Resources.Set(generator.Resource, 100);
        }
        // A separate pass, so that timers start only after every generator is unlocked and
        // stocked.
        for (Core::GeneratorHandler* handler : game->gameHandler.GeneratorHandlerList())
            handler->StartTimer(false);
    }
    // Outside the condition, so a Basic change announces again too. It comes last so that
    // listeners see the finished data.
    game->persistData.PropagadeResetCompleted();
}

void DebugOptions::OpenBurningForest() {
    const std::optional<Game> game = FindGame();
    if (!game) return;
    Model::GameData& data = game->persistData.GameData;
    const auto isBurning = [](const Model::ForestModel& f) { return f.Type == ForestType::Burning; };
    // A copy: the offers the player was given stay as they are.
    std::vector<Model::ForestModel> offers = data.ResetForests;
    auto burning = std::find_if(offers.begin(), offers.end(), isBurning);
    // Redraws until an offer is Burning, so the loop ends only if the generator can offer that
    // forest. The iterator is searched anew because replacing the vector invalidates the old one.
    while (burning == offers.end()) {
        offers = Model::ForestModel::GenerateForestsForReset();
        burning = std::find_if(offers.begin(), offers.end(), isBurning);
    }
    // The record of seen forests shrinks to the current one, or to nothing without a current
    // forest. It is replaced before the reset is confirmed.
    Utils::OrderedMap<ForestType, bool> seen;
    if (data.CurrentForest) seen.Set(data.CurrentForest->Type, true);
    data.SeenForestType = std::move(seen);
    Core::Reset::Confirm(game->gameHandler, std::move(*burning));
}

// ------------------------------------------------------------ settings and income

void DebugOptions::DeleteSettingsStore() { settings.DeleteAll(); }

// 5 × 60 = 300 seconds of income.
void DebugOptions::Add_5Min() { AddToBalance(300); }

void DebugOptions::Add_1h() { AddToBalance(3600); }

void DebugOptions::Add_BunchWater() { AddResource(ForestResources::Water, BunchOfWater); }

// For 300 seconds, 10 units owned at 0.5 per second each give 10 × 0.5 × 300 = 1500. The balances
// are read through a reference, not a snapshot, so units credited early in the pass count for
// generators handled later.
void DebugOptions::AddToBalance(double seconds) {
    const std::optional<Game> game = FindGame();
    if (!game) return;
    const Utils::ResourceDict& balances = game->persistData.GameData.Resources;
    // A copy: the credits are announced, and a listener may change the list.
    const std::vector<Core::GeneratorHandler*> handlers = game->gameHandler.GeneratorHandlerList();
    for (const Core::GeneratorHandler* handler : handlers) {
        const Model::Generator* generator = handler->Generator();
        // Skips handlers without a generator, clickers, and generators of which no unit is owned.
        if (!generator || generator->Clicker() || balances.Get(generator->Resource) <= 0) continue;
        for (const Model::ResourceModel& income : handler->IncomesPerSecond())
            game->gameHandler.AddToBalance(Model::ResourceModel(
                income.Resource, balances.Get(generator->Resource) * income.Amount * seconds));
    }
}

void DebugOptions::AddResource(ForestResources resource, double amount) {
    const std::optional<Game> game = FindGame();
    if (!game) return;
    game->gameHandler.AddToBalance(Model::ResourceModel(resource, amount));
}

// ------------------------------------------------------------ panels and reset

void DebugOptions::UnlockWisps() { AddResource(ForestResources::Wisps, 1); }

// Sets no panel flag, as with the other unlock options: it credits one unit of a resource, so each
// run adds another.
void DebugOptions::UnlockSummary() { AddResource(ForestResources::Ants, 1); }

void DebugOptions::UnlockForestHealth() { AddResource(ForestResources::MovingRoots, 1); }

// The same credit as Add_ResetKnowledge_1.
void DebugOptions::UnlockResetPanel() { AddResource(ForestResources::ResetKnowledge, 1); }

void DebugOptions::GetAllTravelTributes() {
    const std::optional<Game> game = FindGame();
    if (!game || !game->persistData.GameData.CurrentForest) return;
    // A copy: crediting is announced, and nothing here may depend on what listeners do.
    const std::vector<Model::TravelRequirement> tributes =
        game->persistData.GameData.CurrentForest->TravelRequirement;
    // Credits the full requirement whatever is already held: 40 of a needed 100 becomes 140.
    for (const Model::TravelRequirement& tribute : tributes)
        game->gameHandler.AddToBalance(Model::ResourceModel(tribute.ResourceNeeded, tribute.AmountNeeded));
}

void DebugOptions::AddResetPoints_5() {
    const std::optional<Game> game = FindGame();
    if (!game) return;
    // The limit is tested by subtraction, since adding first could overflow a signed int, which is
    // undefined. With a 32-bit int, 2147483642 still gains 5 and lands on the maximum, while
    // 2147483643 is set to the maximum.
    int& points = game->persistData.GameData.ResetPoints;
    // Silently, as the option always did; only the sum is kept from overflowing.
    points = points > std::numeric_limits<int>::max() - ResetPointsGift ? std::numeric_limits<int>::max()
                                                                        : points + ResetPointsGift;
}

} // namespace Verdalune::DevTools
