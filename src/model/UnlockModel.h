#pragma once

#include <optional>

#include "model/ForestResources.h"
#include "utils/OrderedMap.h"

namespace Verdalune {

// A rule that unlocks a generator once every required balance is reached.
// Absent or empty requirements always hold.
struct UnlockModel {
    static constexpr std::string_view TypeName = "Verdalune.UnlockModel";

    Model::ForestResources UnlockedGenerator = Model::ForestResources::None;
    std::optional<Utils::OrderedMap<Model::ForestResources, double>> Requirements;
};

} // namespace Verdalune
