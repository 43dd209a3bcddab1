#pragma once
// The fixed generator tables: one base list and the lists of the other forests
// that replace or extend it.

#include "model/ForestResources.h"
#include "model/Generator.h"

#include <string_view>
#include <vector>

namespace Verdalune::Core {

class GeneratorsDefinition {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.GeneratorsDefinition";

    // The generator list of a forest, in catalogue order: the base list with the
    // forest's own entries put in place of base entries of the same resource or
    // appended. Every call builds new objects owned by the caller.
    static std::vector<Model::Generator> PrepareGenerators(Model::ForestType forestType);

    // The forests in which the resource has a generator that runs; all eight when
    // one of its entries works everywhere, empty when no list has it.
    static std::vector<Model::ForestType> GetForestsForRersource(Model::ForestResources resource);

    // The unmerged lists, for callers that need one forest's own entries.
    static std::vector<Model::Generator> BaseGenerators();
    static std::vector<Model::Generator> ForestGenerators(Model::ForestType forestType);
};

} // namespace Verdalune::Core
