#pragma once
// The fixed table of the eight forests: how each bends the economy, what its
// health exploration and its travel ask for, and what exploring reveals.

#include "model/ForestModel.h"
#include "model/ForestResources.h"

#include <string_view>
#include <vector>

namespace Verdalune::Core {

class ForestDefinition {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.ForestDefinition";

    // Movement needed to explore a forest's catastrophe; the same everywhere.
    static constexpr double DiscoveryCost = 8000.0;
    // How many forests a migration offers.
    static constexpr int ResetForestCount = 3;

    // A new model of the forest. A value that names no forest gets the Regular
    // content but keeps the given type.
    static Model::ForestModel GetForestModelFromType(Model::ForestType type);
    static Model::ForestModel GetForestModelFromType(int type);

    // Three different forests drawn at random, in draw order; the forest being
    // played may be among them.
    static std::vector<Model::ForestModel> GenerateForestsForReset();
};

} // namespace Verdalune::Core
