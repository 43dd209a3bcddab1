#pragma once
// The rules of the economy: crediting income, buying generators and choosing
// how many, unlocks, and announcing every balance change.

#include "economy/GeneratorHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "model/CostModel.h"
#include "utils/EnumInfo.h"
#include "model/ForestModel.h"
#include "model/ForestResources.h"
#include "model/Generator.h"
#include "utils/OrderedMap.h"
#include "model/ResourceModel.h"
#include "model/UnlockModel.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Core {

class PersistData;

class GameHandler : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.GameHandler";

    enum class BuyType : std::int32_t { Single = 0, Ten = 1, Hundred = 2, HalfMax = 3, Max = 4 };
    static constexpr int BuyTypeCount = 5;
    static constexpr std::array<std::string_view, BuyTypeCount> BuyTypeNames = {"Single", "Ten", "Hundred",
                                                                                "HalfMax", "Max"};
    static constexpr std::array<std::string_view, BuyTypeCount> BuyTypeLabels = {"x1", "x10", "x100",
                                                                                 "1/2 Max", "Max"};
    // What a Max press buys (1/2 Max half of it) when there is no end to what
    // could be bought: an infinite balance. Whole units still count exactly.
    static constexpr double MaxUnitsPerPress = 1e15;

    // Raised once per changed resource, after the change.
    static inline Engine::Event<Model::ForestResources> OnUpdateBalance;
    // Raised when an unlock rule unlocks a generator that was locked.
    static inline Engine::Event<Model::ForestResources> OnGeneratorUnlocked;
    // Raised at the end of every successful purchase.
    static inline Engine::Event<Model::ForestResources> OnGeneratorBuy;
    static inline Engine::Event<Model::Panels> OnLocationChange;
    static inline Engine::Event<> OnBuyCountChange;

    // Set once the analytics service reports itself available; may be set from
    // another thread, read on the main thread.
    static inline std::atomic<bool> AnalyticsInitialized{false};

    // The purchase quantity mode; Single on every launch, not saved.
    BuyType BuyCount = BuyType::Single;

    GameHandler() = default;
    explicit GameHandler(PersistData& persistData);

    // Composition: takes its collaborators, builds the generator timers from the
    // state loaded at that moment and rebinds them after every later load, and
    // starts waiting for the analytics service.
    void WhenInjected(PersistData& persistData, GeneratorHandler::Factory& generatorFacotry);

    // Generator timers: one handler per generator of GameData.Generators that
    // works in the current forest, in catalogue order, each on its own object
    // under this one.
    void SetUpGenerators();
    // Binds each handler to the record of its resource (the records were replaced).
    void RefreshGeneratorHandlers();
    // Destroys every object under this one, at once.
    void RemoveGeneratorHandlers();
    const std::vector<GeneratorHandler*>& GeneratorHandlerList() const { return _GeneratorHandlerList; }
    // The handler list by generator resource, refilled whenever the list was
    // rebuilt or the sizes differ (a later handler of a resource wins).
    const Utils::OrderedMap<Model::ForestResources, GeneratorHandler*>& GeneratorHandlersDict();

    // Credits a generator's job: profits x count x production modifier, and
    // the forest's income modifier, all-or-nothing.
    bool AddToBalance(const std::vector<Model::ResourceModel>& profits, double count,
                      double productionModifier);
    // The same credit without announcing it: for replays that announce the
    // changed balances once at the end.
    bool AddToBalanceWithoutEvents(const std::vector<Model::ResourceModel>& profits, double count,
                                   double productionModifier);
    // Credits or debits one amount, unmodified; a debit larger than the balance is refused.
    bool AddToBalance(const Model::ResourceModel& profit);
    // Announces a balance changed directly by someone else.
    void UpdateBalances(Model::ForestResources resource);

    // One press of a generator's button, the rule for every kind in one place: a
    // clicker pays one run and starts it, unless a run is under way (that press buys
    // nothing); any other generator buys the units the buy mode asks for. False when
    // nothing was bought.
    bool PressGenerator(GeneratorHandler& handler);
    // Pays for and adds what one press buys, whatever runs. False when a price line
    // cannot be paid.
    bool BuyGenerator(const Model::Generator& generator);
    // How many units the current mode asks for, judged on one price line.
    double GetBuyCount(const Model::CostModel& cost, const Model::Generator& generator,
                       float costModifier) const;
    // Advances the mode and returns its label.
    std::string ChangeBuyCount();

    // Tries each rule; a rule naming a generator the forest lacks is skipped.
    void CheckUnlocks(const std::vector<UnlockModel>& unlocks);
    void CheckUnlocks(const std::optional<std::vector<UnlockModel>>& unlocks);

    void LocationChanged(Model::Panels panel);
    // Records a story page as seen in the current forest.
    void StoryProgressed(int storyID);
    // Reset points a reset grants now.
    int CalculateResetReward() const;

    // Called back by a migration (reset/Reset.h) once the new forest's state
    // exists: sets up the timers of its generators.
    void PrepareResetedGame();

    // Polls the analytics flag every 0.1 s and reports the game's start once it is
    // set. Says it is waiting when it starts and then once a minute at most.
    Engine::Routine AnalyticsInit();
    static constexpr float AnalyticsPollSeconds = 0.1f;
    // Polls between two waiting messages: a minute of frame time at least.
    static constexpr int AnalyticsPollsPerMessage = 600;

    // Hooks set by whoever composes the game: the main panel's filter refresh
    // after an unlock, and the once-only analytics events of the start and of
    // the next story page.
    void SetRefreshFilters(std::function<void()> refreshFilters) {
        _RefreshFilters = std::move(refreshFilters);
    }
    void SetSeenNextStory(std::function<void()> seenNextStory) { _SeenNextStory = std::move(seenNextStory); }
    void SetGameStarted(std::function<void()> gameStarted) { _GameStarted = std::move(gameStarted); }

    PersistData& GetPersistData() const { return *_PersistData; }

private:
    bool WorksHere(const Model::Generator& generator) const;

    PersistData* _PersistData = nullptr;
    GeneratorHandler::Factory* _GeneratorHandlerFactory = nullptr;
    std::vector<GeneratorHandler*> _GeneratorHandlerList;
    Utils::OrderedMap<Model::ForestResources, GeneratorHandler*> _GeneratorHandlerDict;
    bool handlerListRebuilt = true;
    Engine::Subscription rebindAfterLoads;
    std::function<void()> _RefreshFilters;
    std::function<void()> _SeenNextStory;
    std::function<void()> _GameStarted;
};

} // namespace Verdalune::Core

namespace Verdalune::Utils {
template <> struct EnumInfo<Core::GameHandler::BuyType> {
    static constexpr int Count = Core::GameHandler::BuyTypeCount;
    static constexpr const auto& Names = Core::GameHandler::BuyTypeNames;
};
} // namespace Verdalune::Utils
