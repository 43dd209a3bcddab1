#pragma once
// Small helpers over amounts of resources.

#include <string>
#include <string_view>

#include "model/ForestResources.h"

namespace Verdalune::Utils {

class ResourceTools {
public:
    ResourceTools() = delete;

    // Rich text: the resource's inline icon at percentageIconSize %, then
    // specialSign and the formatted amount with its scale word at percentageCountSize %.
    static std::string IconAmountFormatted(Model::ForestResources resource, double amount, float percentageIconSize,
                                           float percentageCountSize, std::string_view colorHex,
                                           std::string_view specialSign);
};

} // namespace Verdalune::Utils
