#pragma once
// What the player has done since this version of the game first ran on this
// machine: the play's running totals and bests. It is kept beside the save, in
// a file of its own, so the save file stays the record every version reads.

#include "utils/EnumArray.h"
#include "model/ForestResources.h"

#include <cstdint>

namespace Verdalune::Model {

struct Statistics {
    // When the counting began: local date-time ticks of the first run that counted.
    std::int64_t CountingSince = 0;
    double SecondsPlayed = 0;   // frame time, in all
    double SecondsInForest = 0; // frame time since the current forest began (or the counting did)
    int Migrations = 0;         // spirit migrations completed
    Utils::EnumArray<bool, ForestType> ForestsVisited;
    int KnowledgeBought = 0; // wisp knowledge items bought
    std::int64_t Taps = 0;   // presses on the screen
    Utils::EnumArray<double, ForestResources> HighestBalance;
    Utils::EnumArray<double, ForestResources> TotalMade;  // every rise of the balance, added up
    Utils::EnumArray<double, ForestResources> BestIncome; // per second, from the owned generators

    bool operator==(const Statistics&) const = default;
};

} // namespace Verdalune::Model
