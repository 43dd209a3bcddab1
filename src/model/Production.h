#pragma once
// What the generators make per second, as the economy credits it: each profit
// line times the units owned, the generator's production factor and the
// forest's income factor, over the generator's cycle. A clicker makes nothing by
// itself; its run is what one press makes. Consumers count negative.

#include "utils/EnumArray.h"
#include "model/ForestResources.h"
#include "model/ResourceModel.h"

#include <vector>

namespace Verdalune::Model {

class GameData;
struct Generator;

namespace Production {

// One generator with every unit it owns at work (or `units` of it), per profit line (a resource
// listed twice adds up).
std::vector<ResourceModel> PerSecond(const GameData& data, const Generator& generator);
std::vector<ResourceModel> PerSecond(const GameData& data, const Generator& generator, double units);
// What one run of the generator brings with the units it owns (for a clicker: one press).
std::vector<ResourceModel> PerRun(const GameData& data, const Generator& generator);
std::vector<ResourceModel> PerRun(const GameData& data, const Generator& generator, double units);
// Every balance's change per second from the unlocked generators of the current forest.
Utils::EnumArray<double, ForestResources> Rates(const GameData& data);

} // namespace Production

} // namespace Verdalune::Model
