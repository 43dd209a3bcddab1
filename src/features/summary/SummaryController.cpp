/*
 * Turns the generators in the game data into income per second and keeps one panel row per
 * resource for it. A balance or notation event leads to BalancesUpdated or UpdateAllResources,
 * which create missing rows, hand existing ones their figures and then have RefreshResourceData
 * work the figures out again. That step fills the totals and producer lists, both fed by
 * ForEachIncome, that the rows and the public getters read. WhenCreated must come before the first
 * enabling, since these paths use its two pointers unchecked.
 */
#include "features/summary/SummaryController.h"

#include "economy/GameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "persistence/PersistData.h"
#include "ui/Preferences.h"

namespace Verdalune::UI {

using Model::ForestResources;

void SummaryController::Inject(Engine::Injector& in) {
    in(GeneratorIncomesFactory);
    in(_Preferences);
}

void SummaryController::WhenCreated(Core::GameHandler& gameHandler, Core::PersistData& persistData) {
    _GameHandler = &gameHandler;
    _PersistData = &persistData;
}

void SummaryController::OnEnable() {
    balances = Core::GameHandler::OnUpdateBalance.Subscribe(this, &SummaryController::BalancesUpdated);
    if (_Preferences)
        notationChanges = _Preferences->OnNotationChanged.Subscribe(this, &SummaryController::UpdateAllResources);
    // Needed before the pass below, because UpdateAllResources draws the rows first and refreshes
    // afterwards; balances may have changed while the panel was not listening.
    RefreshResourceData();
    BalancesUpdated(ForestResources::None);
}

void SummaryController::OnDisable() {
    balances.Reset();
    notationChanges.Reset();
}

void SummaryController::Start() {
    InitializeSlotList();
    // CreateSlot gives a row its resource but no figures, so this pass fills the rows just made.
    BalancesUpdated(ForestResources::None);
}

void SummaryController::Open() { gameObject().SetActive(true); }

void SummaryController::Close() { gameObject().SetActive(false); }

bool SummaryController::Held(ForestResources resource) const {
    // Strictly above 0: a resource spent down to nothing gets no new row, though a row it already
    // has stays.
    return _PersistData->GameData.Resources.Get(resource) > 0;
}

void SummaryController::InitializeSlotList() {
    for (int i = 0; i < Model::ForestResourcesCount; ++i) {
        const auto resource = static_cast<ForestResources>(i);
        if (Held(resource) && !slotList[resource]) CreateSlot(resource);
    }
}

void SummaryController::BalancesUpdated(ForestResources resource) {
    if (resource == ForestResources::None) {
        UpdateAllResources();
        return;
    }
    // Keeps a value outside the enum from being used as an index into slotList.
    if (!Model::IsDefined(resource)) return;
    if (!slotList[resource]) {
        if (Held(resource)) CreateSlot(resource);
    } else {
        DisplaySlot(resource);
    }
    RefreshResourceData();
}

void SummaryController::UpdateAllResources() {
    const auto& handlers = _GameHandler->GeneratorHandlersDict();
    if (handlers.Count() != rowCount)
        for (const auto& [generatorResource, handler] : handlers) {
            const Model::Generator* generator = handler ? handler->Generator() : nullptr;
            if (!generator || generator->Clicker() || !Held(generatorResource) || slotList[generatorResource])
                continue;
            CreateSlot(generatorResource);
        }
    for (int i = 0; i < Model::ForestResourcesCount; ++i)
        if (slotList.Array()[static_cast<std::size_t>(i)]) DisplaySlot(static_cast<ForestResources>(i));
    RefreshResourceData();
}

void SummaryController::DisplaySlot(ForestResources resource) {
    if (GeneratorIncomesPanel* row = slotList[resource])
        row->DisplayData(_ResourceDisplayData[resource], _ProductionData[resource]);
}

void SummaryController::ForEachIncome(
    const Model::GameData& data,
    const std::function<void(ForestResources produced, ForestResources producer, double rate)>& f) {
    for (const Model::Generator& generator : data.Generators) {
        if (!generator.Unlocked || generator.Clicker()) continue;
        const double owned = data.Resources.Get(generator.Resource);
        for (const Model::ResourceModel& profit : generator.Profits) {
            double modifier = data.GeneratorProfitModifier(generator.Resource, profit.Resource);
            // A modifier of 0 counts as 1, so it leaves the plain income instead of wiping it out.
            if (modifier == 0) modifier = 1;
            // With 3 owned, a profit of 2, a timer of 4 seconds and a modifier of 1.5 this is 1.5
            // * (3 * 2) / 4 = 2.25 per second. The timer must not be 0, or the rate is not finite.
            f(profit.Resource, generator.Resource,
              modifier * (owned * profit.Amount) / static_cast<double>(generator.TimerInSeconds));
        }
    }
}

void SummaryController::RefreshResourceData() {
    // Emptied first because the pass below adds up: two generators making 1.5 and 0.5 of a
    // resource give a total of 2 and two producer entries, and a second pass without clearing
    // would double both.
    _ResourceDisplayData.Clear();
    for (Production& producers : _ProductionData) producers.clear();
    ForEachIncome(_PersistData->GameData, [this](ForestResources produced, ForestResources producer, double rate) {
        _ResourceDisplayData[produced] += rate;
        _ProductionData[produced].emplace_back(producer, rate);
    });
}

// Callers first check that the resource has no row; a second call for it would lose the pointer to
// the first row and count the resource twice in rowCount.
void SummaryController::CreateSlot(ForestResources resource) {
    GeneratorIncomesPanel& row = *GeneratorIncomesFactory->Create();
    if (_ListContent) row.gameObject().SetParent(&_ListContent->gameObject(), false);
    row.SetDisplayResource(resource);
    slotList[resource] = &row;
    ++rowCount;
}

} // namespace Verdalune::UI
