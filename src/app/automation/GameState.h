#pragma once
// The protocol's `state`: the game state as JSON. `forest` (its name),
// `resources` ([[name, amount], ...] in the balance sheet's order), `generators`
// ([[resource, {unlocked, owned, timerCurrent, timerInSeconds, state}], ...]),
// the screens' fields (`panel`, `buyCount`, `popups`, `hints`: null or empty
// until a screen provides them), then every other field of GameData under its
// own name: those the save mirrors (and, inside ResetUpgrades, the upgrades'),
// from the save's table (persistence/SaveFields.h). Dates are tick counts of
// local time.

#include "utils/Json.h"

namespace Verdalune::Model {
class GameData;
}

namespace Verdalune::App::Automation {

using Utils::Json;

class StateFields;

Json GameStateJson(const Model::GameData& data, const StateFields& screens);

} // namespace Verdalune::App::Automation
