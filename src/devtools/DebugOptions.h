#pragma once
// The developer's cheat options: jump to any forest (as it starts, or with every
// generator unlocked), clear the settings store, grant income as if time had
// passed, add any resource, unlock the panels and shortcut the reset loop.
//
// Every option takes no argument and is listed with its name and category text
// in Options(), the registry a debug panel or a command shows and runs. The
// options act on the game of the active scene: they search it for the game
// handler and the persistence object each time one runs, and do nothing (and
// say so) while no game is loaded.
//
// Not built by the container: the application owns one for its run.

#include "engine/core/Event.h"
#include "model/ForestResources.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class Scene;
class SettingsStore;
} // namespace Verdalune::Engine
namespace Verdalune::Core {
class GameHandler;
class PersistData;
} // namespace Verdalune::Core

namespace Verdalune::DevTools {

class DebugOptions {
public:
    static constexpr std::string_view TypeName = "DebugOptions";

    // The scene the options act on, asked for each time one runs (may be null).
    using SceneSource = std::function<Engine::Scene*()>;

    struct Option {
        std::string name;
        std::string category;
        std::function<void()> run;
    };
    // What running an option by name came to: done, or why not.
    struct RunResult {
        bool ok = false;
        std::string text;
    };

    static constexpr double BunchOfWater = 1'000'000'000'000'000.0;
    static constexpr double ALot = 123'456'789.0;
    static constexpr int ResetPointsGift = 5;

    // The settings store must outlive the options.
    DebugOptions(SceneSource activeScene, Engine::SettingsStore& settings);
    DebugOptions(const DebugOptions&) = delete;
    DebugOptions& operator=(const DebugOptions&) = delete;

    // Every option, grouped by category in the order a panel shows them.
    const std::vector<Option>& Options() const { return options; }
    const Option* Find(std::string_view name) const;
    // Runs the named option. Fails for a name that is no option, for arguments
    // (no option takes any) and while no game is loaded.
    RunResult Run(std::string_view name, const std::vector<std::string>& arguments = {});

    // Change notification for a panel (sender, property name); no option raises it.
    Engine::Event<const DebugOptions&, std::string_view> PropertyChanged;
    void OnPropertyChanged(std::string_view propertyName);

    // ---- the options ("Forest": ChangeTo<Forest>Basic and ChangeTo<Forest>Unlocked)
    // A migration into a new forest; unlocked: every generator unlocked with 100 of
    // each, timers running.
    void ChangeForest(Model::ForestType forest, bool unlocked);
    // "Progress": every stored setting goes (sound preference, hint and analytics markers).
    void DeleteSettingsStore();
    // "Income"
    void Add_5Min();
    void Add_1h();
    void Add_BunchWater();
    // "Panels"
    void UnlockWisps();
    void UnlockSummary();
    void UnlockForestHealth();
    void UnlockResetPanel();
    // "Reset"
    void GetAllTravelTributes();
    void AddResetPoints_5();
    void OpenBurningForest();
    // The Add_<Resource>_1, _100 and _alot families credit through this.
    void AddResource(Model::ForestResources resource, double amount);

    // Income as if `seconds` had passed: each owned generator that is no clicker
    // yields its income per second times the units owned times the seconds.
    void AddToBalance(double seconds);

private:
    struct Game {
        Core::GameHandler& gameHandler;
        Core::PersistData& persistData;
    };
    // The game of the active scene; logs and gives nothing when there is none.
    std::optional<Game> FindGame() const;
    // Runs inside the migration's OnResetCompleted that ChangeForest started.
    void UnlockForest();
    void Register(std::string name, std::string_view category, std::function<void()> run);

    SceneSource activeScene;
    Engine::SettingsStore& settings;
    std::vector<Option> options;
    bool _Unlocked = false;
    Engine::Subscription unlockAfterReset;
};

} // namespace Verdalune::DevTools
