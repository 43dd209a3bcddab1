#pragma once

#include "model/ResourceDict.h"

// What the player earned while away: the absence counted (capped, for the rules),
// the whole absence (for the player to read) and the gains per resource.
struct IdleIncomeModel {
    double IdleTime = 0.0;
    double AwaySeconds = 0.0;
    Verdalune::Utils::ResourceDict Incomes;
};
