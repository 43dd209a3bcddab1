#include "ui/IdleIncomeManager.h"

#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "model/ResourceDict.h"
#include "persistence/PersistData.h"
#include "ui/PopUpController.h"

#include <vector>

using namespace Verdalune;

void IdleIncomeManager::WhenInjected(Core::PersistData& persistData, UI::PopUpController& popUpController,
                                     Core::GameHandler& gameHandler) {
    _PersistData = &persistData;
    _PopUpController = &popUpController;
    _GameHandler = &gameHandler;
    // Returns from the background are heard for as long as it lives, whatever disables it.
    restores = Core::PersistData::OnApplicationRestore.Subscribe(this, &IdleIncomeManager::ApplicationRestored);
    CheckAvailableIdleIncome();
}

void IdleIncomeManager::ApplicationRestored() {
    Engine::Log::Info("Load completed idle manager");
    CheckAvailableIdleIncome();
}

void IdleIncomeManager::CheckAvailableIdleIncome() {
    if (!_PersistData || !_GameHandler || _PersistData->IsResetInProgress() || !_PersistData->IdleIncomeModel)
        return;
    // One report at a time: a gathering left waiting for a handler that never replays
    // must not report the next absence as well.
    StopRoutine(gathering);
    gathering = StartRoutine(CheckIdleIncome());
}

Engine::Routine IdleIncomeManager::CheckIdleIncome() {
    co_await Engine::NextFrame{};

    // Handlers go with a reset: one that is gone has nothing more to give.
    std::vector<Engine::ObjectRef<Core::GeneratorHandler>> handlers;
    for (Core::GeneratorHandler* handler : _GameHandler->GeneratorHandlerList())
        handlers.emplace_back(handler);
    std::size_t notGathered = handlers.size();
    std::vector<bool> visited(handlers.size(), false);
    Utils::ResourceDict gathered;

    while (notGathered > 0) {
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            if (visited[i]) continue;
            const Core::GeneratorHandler* handler = handlers[i].get();
            const Model::Generator* generator = handler ? handler->Generator() : nullptr;
            // Still to replay its absence.
            if (generator && handler->IncomeFromIdle.Count() < static_cast<int>(generator->Profits.size()) &&
                generator->IdleTime > 0)
                continue;
            if (generator && !generator->Clicker())
                for (const auto& [resource, amount] : handler->IncomeFromIdle)
                    if (amount > 0) gathered.Set(resource, gathered.Get(resource) + amount);
            visited[i] = true;
            --notGathered;
        }
        co_await Engine::WaitSeconds{GatherSeconds};
    }

    while (!_PersistData->IdleIncomeModel)
        co_await Engine::WaitSeconds{OfferWaitSeconds};

    _PersistData->IdleIncomeModel->Incomes = gathered;
    if (gathered.Count() > 0 && _PopUpController)
        _PopUpController->ShowWindow(UI::PopUpWindows::IdleIncome, *_PersistData->IdleIncomeModel);
}
