#include "model/ResourceTools.h"

#include "model/MoneyFormat.h"
#include "model/NumberText.h"

namespace Verdalune::Utils {
namespace {

// The enumeration's declared name; a value outside it reads as its number.
std::string ResourceName(Model::ForestResources resource) {
    if (Model::IsDefined(resource)) return std::string(Model::ForestResourcesNames[static_cast<std::size_t>(resource)]);
    return std::to_string(static_cast<int>(resource));
}

std::string SizeTag(float percent) { return "<size=" + GeneralText(percent) + "%>"; }

} // namespace

std::string ResourceTools::IconAmountFormatted(Model::ForestResources resource, double amount, float percentageIconSize,
                                               float percentageCountSize, std::string_view colorHex,
                                               std::string_view specialSign) {
    const MoneyDetail detail = MoneyFormat::GetNumberDetails(amount);
    std::string text = SizeTag(percentageIconSize);
    text.append("<sprite=\"resources_icons\" name=\"").append(ResourceName(resource));
    text.append("_sicon\" color=").append(colorHex).append(">");
    text.append(SizeTag(percentageCountSize));
    text.append(specialSign).append(detail.FormattedNumber()).append(detail.Scale());
    return text;
}

} // namespace Verdalune::Utils
