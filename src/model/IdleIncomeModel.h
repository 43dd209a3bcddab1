#pragma once

#include "model/ResourceDict.h"

// What the player earned while away: the absence counted and the gains per resource.
struct IdleIncomeModel {
    double IdleTime = 0.0;
    Verdalune::Utils::ResourceDict Incomes;
};
