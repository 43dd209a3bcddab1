#pragma once
// The owner of the game state. Every other object reaches the state through
// its GameData and keeps no copy; GameData is replaced whole on load and reset.

#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "model/GameData.h"
#include "model/IdleIncomeModel.h"

namespace Verdalune::Core {

class PersistData {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.PersistData";

    // The end of every load, and the end of a return from the background.
    static inline Engine::Event<> OnloadDataComplete, OnApplicationRestore;

    Model::GameData GameData;
    bool ForesHealthProgressed = false;
    // The offline-income offer, when there is one.
    std::optional<::IdleIncomeModel> IdleIncomeModel;

    bool IsResetInProgress() const { return resetInProgress; }

private:
    bool resetInProgress = false;
};

} // namespace Verdalune::Core
