#pragma once
// Counts the play for the statistics window: time played (in all and in the
// current forest), migrations, forests visited, the highest balance, the total
// made and the best income per second of each resource, knowledge bought and
// presses on the screen. The counts start when this version of the game first
// runs and live in a file of their own beside the save, written each time the
// game saves; a migration and a restart carry them on.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "utils/EnumArray.h"
#include "model/ForestResources.h"
#include "model/Statistics.h"

#include <filesystem>
#include <string_view>

namespace Verdalune::Engine {
class Clock;
class DataDirectory;
} // namespace Verdalune::Engine
namespace Verdalune::Core {
class PersistData;
}

namespace Verdalune::Core {

class StatisticsKeeper : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.StatisticsKeeper";
    // How often the incomes and the knowledge bought are looked at.
    static constexpr float CheckSeconds = 1;

    void Inject(Engine::Injector& in) override;
    // Reads the file (or starts counting now), takes the balances as they are,
    // and listens to balances, loads, migrations and saves from then until it goes.
    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    const Model::Statistics& Current() const { return stats; }
    // The file beside the save; empty without a data directory.
    std::filesystem::path FilePath() const;
    // Writes the file now (the game saved).
    void Store();

    // Story pages seen, of all the forests' pages.
    int StoryPagesSeen() const;
    static int StoryPagesInAll();

private:
    void BalanceChanged(Model::ForestResources resource);
    // The balances as they are now count as neither made nor lost.
    void TakeBalances();
    void ForestBegan();
    void Check();
    int KnowledgeUnlocked() const;

    PersistData* _PersistData = nullptr;
    const Engine::DataDirectory* _DataDirectory = nullptr;
    const Engine::Clock* _Clock = nullptr;
    Model::Statistics stats;
    Utils::EnumArray<double, Model::ForestResources> lastBalance;
    int knowledgeUnlocked = 0;
    float sinceCheck = 0;
    Engine::Subscription balances, loads, resets, saves;
};

} // namespace Verdalune::Core
