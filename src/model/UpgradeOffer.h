#pragma once

#include <optional>
#include <string>

#include "model/ForestResources.h"
#include "model/UpgradeType.h"

namespace Verdalune::Model {

// One upgrade on sale (a value record, copied on assignment).
struct UpgradeOffer {
    static constexpr std::string_view TypeName = "Verdalune.Model.UpgradeOffer";

    ForestResources Resource = ForestResources::None;
    UpgradeType Type = UpgradeType::GENERATOR;
    float Count = 0.0f;
    int Price = 0;
    std::optional<std::string> CustomGraphicName;

    bool operator==(const UpgradeOffer&) const = default;
};

} // namespace Verdalune::Model
