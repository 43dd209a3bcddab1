#pragma once
// The spirit migration and the permanent upgrades: the rules that open a
// migration, sell its upgrades and build the chosen forest's state. They act on
// the state PersistData keeps and call on the economy (the reward, the generator
// timers), so they are a layer of their own above both.

#include "model/ForestModel.h"
#include "model/UpgradeType.h"

namespace Verdalune::Core {
class GameHandler;
class PersistData;
} // namespace Verdalune::Core

namespace Verdalune::Core::Reset {

// Opens a migration: the reward granted, three forests drawn to choose from and
// new offers; kept at once.
void Start(PersistData& data, GameHandler& game);
// New offers of each kind, priced by the upgrades bought so far.
void GenerateNewUpgrades(PersistData& data);
// Buys the current offer of a kind with reset points and draws the next one;
// reported to analytics (PersistData::SetResetUpgradeBought) once it is available.
// Whether the offer can be paid is the caller's to ask.
void BuyUpgrade(PersistData& data, Model::UpgradeType type);
// The chosen forest's state in place of the current one: the reset points,
// upgrades, album and seen forests carried over, the rest new, the permanent
// generators granted; the game handler then sets up its timers, and the new
// state is announced (OnResetStarted before, OnResetCompleted after) and kept at once.
void NewForest(PersistData& data, Model::ForestModel chosen, GameHandler& game);
// Confirms a migration into the chosen forest, as the game does: the generator
// timers go first, then the new state is built (NewForest) and the new
// generators' timers are set up.
void Confirm(GameHandler& game, Model::ForestModel chosen);

} // namespace Verdalune::Core::Reset
