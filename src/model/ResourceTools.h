#pragma once
// Small helpers over amounts of resources.

#include <string>
#include <string_view>
#include <vector>

#include "model/ForestResources.h"
#include "utils/NumberNotation.h"
#include "model/ResourceDict.h"
#include "model/ResourceModel.h"

namespace Verdalune::Utils {

class ResourceTools {
public:
    ResourceTools() = delete;

    // True when every entry's resource is present in the balances and its amount
    // is not above the balance; a resource never written is unaffordable even at
    // a cost of 0. An empty list is affordable.
    static bool CanAfford(const ResourceDict& resourceDict, const std::vector<Model::ResourceModel>& resourceModel);

    // The resource's inline icon alone, at percentageIconSize % (the first half of IconAmountFormatted).
    static std::string Icon(Model::ForestResources resource, float percentageIconSize, std::string_view colorHex);
    // Rich text: the resource's inline icon at percentageIconSize %, then
    // specialSign and the formatted amount with its scale word at percentageCountSize %.
    static std::string IconAmountFormatted(Model::ForestResources resource, double amount, float percentageIconSize,
                                           float percentageCountSize, std::string_view colorHex,
                                           std::string_view specialSign);
    // The same with the amount in a chosen notation (Words: the form above).
    static std::string IconAmountFormatted(Model::ForestResources resource, double amount, float percentageIconSize,
                                           float percentageCountSize, std::string_view colorHex,
                                           std::string_view specialSign, Utils::NumberNotation notation);
};

} // namespace Verdalune::Utils
