/*
 * Tests whether a set of costs is covered by balances, and builds rich-text strings showing a
 * resource icon with an amount. The affordability check stands alone and only reads its arguments.
 * The text functions build on each other: the short IconAmountFormatted forwards to the long one,
 * which appends the count to what Icon returns. No state is kept between calls.
 */
#include "model/ResourceTools.h"

#include "model/Extensions.h"
#include "utils/MoneyFormat.h"
#include "utils/NumberText.h"

#include <cmath>

namespace Verdalune::Utils {
namespace {

std::string SizeTag(float percent) {
    // The sizes in use are whole percentages: written directly, as the general form would.
    if (percent > 0 && percent < 1e6f && percent == std::floor(percent))
        return "<size=" + std::to_string(static_cast<int>(percent)) + "%>";
    // Zero, negative, fractional and NaN sizes end here, as do those from 1e6 up; that bound keeps
    // the int cast above in range.
    return "<size=" + GeneralText(percent) + "%>";
}

} // namespace

bool ResourceTools::CanAfford(const ResourceDict& resourceDict, const std::vector<Model::ResourceModel>& resourceModel) {
    for (const Model::ResourceModel& cost : resourceModel) {
        // Entries are compared one by one, not summed: a balance of 10 passes two costs of 6 for
        // the same resource.
        if (!resourceDict.Contains(cost.Resource) || cost.Amount > resourceDict[cost.Resource]) return false;
    }
    return true;
}

std::string ResourceTools::Icon(Model::ForestResources resource, float percentageIconSize, std::string_view colorHex) {
    std::string text = SizeTag(percentageIconSize);
    text.append("<sprite=\"resources_icons\" name=\"").append(Extensions::Readable(resource));
    // colorHex goes in verbatim and unquoted, so it must already be a complete colour value.
    text.append("_sicon\" color=").append(colorHex).append(">");
    return text;
}

std::string ResourceTools::IconAmountFormatted(Model::ForestResources resource, double amount, float percentageIconSize,
                                               float percentageCountSize, std::string_view colorHex,
                                               std::string_view specialSign) {
    return IconAmountFormatted(resource, amount, percentageIconSize, percentageCountSize, colorHex, specialSign,
                               Utils::NumberNotation::Words);
}

std::string ResourceTools::IconAmountFormatted(Model::ForestResources resource, double amount, float percentageIconSize,
                                               float percentageCountSize, std::string_view colorHex,
                                               std::string_view specialSign, Utils::NumberNotation notation) {
    const MoneyDetail detail = MoneyFormat::GetNumberDetails(amount, notation);
    std::string text = Icon(resource, percentageIconSize, colorHex);
    // Neither size tag is closed, so this one must follow the icon to give the count its own size.
    text.append(SizeTag(percentageCountSize));
    text.append(specialSign).append(detail.FormattedNumber()).append(detail.Scale());
    return text;
}

} // namespace Verdalune::Utils
