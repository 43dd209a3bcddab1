#include "economy/GameHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "model/Calculations.h"
#include "model/Extensions.h"
#include "utils/Rounding.h"
#include "persistence/PersistData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Verdalune::Core {

using Model::ForestResources;

// Gives access to the saved data but no factory, so SetUpGenerators logs an error and leaves the
// list empty until WhenInjected has run.
GameHandler::GameHandler(PersistData& persistData) : _PersistData(&persistData) {}

void GameHandler::WhenInjected(PersistData& persistData, GeneratorHandler::Factory& generatorFacotry) {
    _PersistData = &persistData;
    _GeneratorHandlerFactory = &generatorFacotry;
    // Before the timers it makes: a load rebinds them to the new records before
    // any of them hears it.
    rebindAfterLoads =
        PersistData::OnloadDataComplete.Subscribe(this, &GameHandler::RefreshGeneratorHandlers);
    SetUpGenerators();
    StartRoutine(AnalyticsInit());
}

// Waits before its first look at the flag, so _GameStarted is called one poll interval after the
// start at the earliest, then the routine ends.
Engine::Routine GameHandler::AnalyticsInit() {
    const Engine::WaitSeconds wait{AnalyticsPollSeconds};
    // A service that never comes would otherwise write a line every poll.
    for (std::int64_t polls = 0;; ++polls) {
        // Logs at poll 0 and then once per AnalyticsPollsPerMessage polls; the seconds shown are
        // the poll count times the interval, not a measured time.
        if (polls % AnalyticsPollsPerMessage == 0) {
            const long long waited = std::llround(static_cast<double>(polls) * AnalyticsPollSeconds);
            Engine::Log::Info(polls == 0
                                  ? std::string("Waiting for the analytics service")
                                  : "Still waiting for the analytics service (" + std::to_string(waited) + " s)");
        }
        co_await wait;
        if (AnalyticsInitialized.load()) {
            if (_GameStarted) _GameStarted();
            co_return;
        }
    }
}

// Without a current forest, just the generators that require none are at work.
bool GameHandler::WorksHere(const Model::Generator& generator) const {
    const auto& forest = _PersistData->GameData.CurrentForest;
    return forest ? generator.WorksIn(forest->Type) : !generator.RequiredForest;
}

void GameHandler::SetUpGenerators() {
    _GeneratorHandlerList.clear();
    // Set before the early return below, so the lookup map is emptied along with the list even
    // when no handlers can be made.
    handlerListRebuilt = true;
    if (!_GeneratorHandlerFactory || !_PersistData) {
        Engine::Log::Error("Generator timers cannot be set up before the game handler is composed");
        return;
    }
    // GameData.Generators is never resized during play, so these pointers hold
    // until the next load or reset rebinds them.
    for (Model::Generator& generator : _PersistData->GameData.Generators) {
        if (!WorksHere(generator)) continue;
        GeneratorHandler& handler = *_GeneratorHandlerFactory->Create();
        // Handlers become children of this object, which is how RemoveGeneratorHandlers finds them
        // again.
        handler.gameObject().SetParent(&gameObject(), false);
        handler.SetGenerator(&generator);
        _GeneratorHandlerList.push_back(&handler);
    }
}

// Reuses the existing handlers, matched by resource, and points them at the freshly loaded
// records. It creates none: a generator that had no handler before the load gets one from
// SetUpGenerators, not here.
void GameHandler::RefreshGeneratorHandlers() {
    const auto& dict = GeneratorHandlersDict();
    std::vector<GeneratorHandler*> rebound;
    for (Model::Generator& generator : _PersistData->GameData.Generators) {
        if (!WorksHere(generator)) continue;
        if (GeneratorHandler* const* handler = dict.Find(generator.Resource)) {
            (*handler)->SetGenerator(&generator);
            rebound.push_back(*handler);
        }
    }
    // A handler whose generator the loaded state lacks would point into the
    // replaced records: it stays idle instead.
    for (GeneratorHandler* handler : _GeneratorHandlerList)
        if (std::find(rebound.begin(), rebound.end(), handler) == rebound.end())
            handler->SetGenerator(nullptr);
    // The list is as long as before but its bindings have changed, which the size check in
    // GeneratorHandlersDict cannot notice.
    handlerListRebuilt = true;
}

// Destroys each child of this object, whether or not it is in the handler list.
void GameHandler::RemoveGeneratorHandlers() {
    // The children are collected first because destroying one changes the child list being
    // indexed.
    std::vector<Engine::GameObject*> children;
    children.reserve(gameObject().childCount());
    for (std::size_t i = 0; i < gameObject().childCount(); ++i)
        children.push_back(&gameObject().GetChild(i));
    for (Engine::GameObject* child : children)
        Engine::Component::DestroyImmediate(*child);
    _GeneratorHandlerList.clear();
    handlerListRebuilt = true;
}

const Utils::OrderedMap<ForestResources, GeneratorHandler*>& GameHandler::GeneratorHandlersDict() {
    if (handlerListRebuilt || _GeneratorHandlerDict.Count() != _GeneratorHandlerList.size()) {
        _GeneratorHandlerDict.Clear();
        for (GeneratorHandler* handler : _GeneratorHandlerList)
            if (handler->Generator()) _GeneratorHandlerDict.Set(handler->BoundResource(), handler);
        handlerListRebuilt = false;
    }
    return _GeneratorHandlerDict;
}

// The forest is passed as null when none is current. The result is that of the credit itself, and
// no listener hears of it.
bool GameHandler::AddToBalanceWithoutEvents(const std::vector<Model::ResourceModel>& profits, double count,
                                            double productionModifier) {
    Model::GameData& data = _PersistData->GameData;
    const Model::ForestModel* forest = data.CurrentForest ? &*data.CurrentForest : nullptr;
    return data.Resources.Add(profits, count * productionModifier, forest);
}

bool GameHandler::AddToBalance(const std::vector<Model::ResourceModel>& profits, double count,
                               double productionModifier) {
    const bool credited = AddToBalanceWithoutEvents(profits, count, productionModifier);
    // A refused credit raises no events; an accepted one raises one per profit line.
    if (credited)
        for (const Model::ResourceModel& p : profits)
            OnUpdateBalance.Invoke(p.Resource);
    return credited;
}

bool GameHandler::AddToBalance(const Model::ResourceModel& profit) {
    Utils::ResourceDict& resources = _PersistData->GameData.Resources;
    const double balance = resources[profit.Resource];
    if (profit.Amount < 0.0 && balance < -profit.Amount) return false;
    // Infinity less infinity is no number: such a change is refused, never stored.
    if (std::isnan(balance + profit.Amount)) return false;
    resources.Set(profit.Resource, balance + profit.Amount);
    OnUpdateBalance.Invoke(profit.Resource);
    return true;
}

void GameHandler::UpdateBalances(ForestResources resource) {
    OnUpdateBalance.Invoke(resource);
}

double GameHandler::GetBuyCount(const Model::CostModel& cost, const Model::Generator& generator,
                                float costModifier) const {
    const Utils::ResourceDict& resources = _PersistData->GameData.Resources;
    double result = 1.0;
    switch (BuyCount) {
    case BuyType::Single:
        result = 1.0;
        break;
    case BuyType::Ten:
        result = 10.0;
        break;
    case BuyType::Hundred:
        result = 100.0;
        break;
    case BuyType::HalfMax:
    case BuyType::Max: {
        const double c = resources[generator.Resource];
        const double b = cost.BaseCost * static_cast<double>(costModifier);
        const double m = resources[cost.Resource];
        // The largest total n with b * n(n+1)/2 <= what is owned plus what the
        // owned units cost, minus the units owned.
        const double x = ((b * c * (c + 1.0) * 0.5 + m) * 2.0 / b) * 4.0 + 1.0;
        const double n = std::floor((std::sqrt(x) - 1.0) * 0.5);
        result = BuyCount == BuyType::Max ? n - c : Utils::RoundHalfToEven((n - c) * 0.5);
        // No end to what can be bought (an infinite balance, or one so large that
        // the count overflows): a press buys a sane, finite amount instead.
        if (result == std::numeric_limits<double>::infinity())
            result = BuyCount == BuyType::Max ? MaxUnitsPerPress : MaxUnitsPerPress / 2;
        break;
    }
    }
    // Written so that a NaN (a zero price line with nothing owned) also becomes 1.
    if (!(result > 0.0)) result = 1.0;
    return result;
}

bool GameHandler::PressGenerator(GeneratorHandler& handler) {
    const Model::Generator* generator = handler.Generator();
    if (!generator) return false;
    if (!generator->Clicker()) return BuyGenerator(*generator);
    if (generator->TimerCurrent > 0 || !BuyGenerator(*generator)) return false;
    handler.StartTimer(true);
    return true;
}

bool GameHandler::BuyGenerator(const Model::Generator& generator) {
    Model::GameData& data = _PersistData->GameData;
    Utils::ResourceDict& resources = data.Resources;
    const double c = resources[generator.Resource];
    float f = data.CurrentForest ? data.CurrentForest->CostModifier[generator.Resource] : 0.0f;
    if (f == 0.0f) f = 1.0f;

    const bool action = generator.Clicker();
    const bool limited = generator.Limit && generator.Limit->Amount > 0.0;
    // Units still allowed under the limit. A count already past the limit
    // buys nothing rather than selling units back.
    const auto capped = [&](double q) {
        return limited ? std::max(0.0, std::min(q, generator.Limit->Amount - resources[generator.Resource]))
                       : q;
    };

    // Affordability, line by line; nothing has changed yet.
    for (const Model::CostModel& line : generator.Costs) {
        double q;
        if (action) {
            // A clicker pays for exactly one run, so that run is what is tested;
            // once its limit is reached it cannot be run at all.
            if (limited && capped(1.0) <= 0.0) return false;
            q = 1.0;
        } else {
            q = capped(GetBuyCount(line, generator, f));
        }
        // A price that is no finite number (a count or a price line run to
        // infinity) buys nothing: paid, it would leave no number behind.
        const double cost = Calculations::CalculateCost(line, c, q, f);
        if (!std::isfinite(cost) || !(cost <= resources[line.Resource])) return false;
    }

    double quantity = 1.0;
    if (!action) {
        quantity = std::numeric_limits<double>::max();
        for (const Model::CostModel& line : generator.Costs)
            quantity = std::min(quantity, GetBuyCount(line, generator, f));
        quantity = capped(quantity);
    }

    // Checked whole before anything is paid: every price finite, every count a number.
    if (!action && !std::isfinite(c + quantity)) return false;
    for (const Model::CostModel& line : generator.Costs)
        if (!std::isfinite(Calculations::CalculateCost(line, c, quantity, f))) return false;
    for (const Model::CostModel& line : generator.Costs) {
        resources.Set(line.Resource,
                      resources[line.Resource] - Calculations::CalculateCost(line, c, quantity, f));
        OnUpdateBalance.Invoke(line.Resource);
    }
    if (!action) resources.Set(generator.Resource, resources[generator.Resource] + quantity);

    OnUpdateBalance.Invoke(generator.Resource);
    OnGeneratorBuy.Invoke(generator.Resource);
    return true;
}

// Steps through the choices in enum order and wraps to Single after the last. The returned label
// is picked by the same number, so BuyTypeLabels must keep the enum's order.
std::string GameHandler::ChangeBuyCount() {
    const int next = static_cast<int>(BuyCount) + 1;
    BuyCount = next >= BuyTypeCount ? BuyType::Single : static_cast<BuyType>(next);
    OnBuyCountChange.Invoke();
    return std::string(BuyTypeLabels[static_cast<std::size_t>(BuyCount)]);
}

void GameHandler::CheckUnlocks(const std::optional<std::vector<UnlockModel>>& unlocks) {
    if (unlocks) CheckUnlocks(*unlocks);
}

// A rule holds when each of its requirements is met; one without requirements holds at once.
// Calling this again is harmless to listeners, since a generator already unlocked is not announced
// twice.
void GameHandler::CheckUnlocks(const std::vector<UnlockModel>& unlocks) {
    Model::GameData& data = _PersistData->GameData;
    for (const UnlockModel& rule : unlocks) {
        bool holds = true;
        if (rule.Requirements) {
            for (const auto& [resource, amount] : *rule.Requirements) {
                // Written as a negated comparison so that a NaN balance counts as not met.
                if (!(data.Resources[resource] >= amount)) {
                    holds = false;
                    break;
                }
            }
        }
        if (!holds) continue;

        Model::Generator* generator = data.FindGenerator(rule.UnlockedGenerator);
        if (!generator) {
            Engine::Log::Warning("Unlock rule names a generator this forest lacks: " +
                                 Utils::Extensions::Readable(rule.UnlockedGenerator));
            continue;
        }
        const bool wasUnlocked = generator->Unlocked;
        generator->Unlocked = true;
        // With no listeners the unlock still stands, but its category is not marked as seen and
        // the filters are not refreshed, and a later call will not make up for it.
        if (wasUnlocked || !OnGeneratorUnlocked.HasListeners()) continue;

        const auto category = static_cast<std::size_t>(generator->Category);
        // A negative category turns into a huge number in the cast, so this one test rejects both
        // ends of the range.
        if (category < static_cast<std::size_t>(Model::CategoryCount)) {
            if (data.SeenGeneratorCategory.size() <= category)
                data.SeenGeneratorCategory.resize(category + 1, false);
            data.SeenGeneratorCategory[category] = true;
        }
        // Runs after the category is marked and before the listeners, so they meet filters that
        // have already been refreshed.
        if (_RefreshFilters) _RefreshFilters();
        OnGeneratorUnlocked.Invoke(rule.UnlockedGenerator);
    }
}

void GameHandler::LocationChanged(Model::Panels panel) {
    OnLocationChange.Invoke(panel);
}

// The callback is left out for story 1 and below and until analytics is ready; the progress itself
// is recorded regardless.
void GameHandler::StoryProgressed(int storyID) {
    if (storyID > 1 && AnalyticsInitialized.load() && _SeenNextStory) _SeenNextStory();
    Model::GameData& data = _PersistData->GameData;
    data.CurrentStory.Add(storyID);
    // Progress is also kept per forest type, apart from the current story, when there is a forest.
    if (data.CurrentForest) data.StoryProgress[data.CurrentForest->Type].Add(storyID);
}

int GameHandler::CalculateResetReward() const {
    // Half a point per reset on top of 5, with halves rounded to the even number: 0 resets give 5,
    // 1 gives 6 (5.5), 2 and 3 give 6 (6 and 6.5), 4 gives 7.
    const double reward = _PersistData->GameData.ResetsCount * 0.5 + 5.0;
    return static_cast<int>(Utils::RoundHalfToEven(reward));
}

// The new handlers point into GameData as it stands now, so the reset state must already be in
// place.
void GameHandler::PrepareResetedGame() { SetUpGenerators(); }

} // namespace Verdalune::Core
