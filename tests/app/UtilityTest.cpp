/*
 * Checks how a dotted type name becomes a template path: a leading Verdalune turns into Templates
 * and each dot into a slash, first through a type's TypeName, then with plain strings.
 */
#include "app/Utility.h"

#include <gtest/gtest.h>

namespace {
namespace UI {
struct GeneratorPanel {
    static constexpr std::string_view TypeName = "Verdalune.UI.GeneratorPanel";
};
} // namespace UI
} // namespace

TEST(Utility, TemplatePathFromType) {
    EXPECT_EQ(Utility::TemplatePathFromType<UI::GeneratorPanel>(), "Templates/UI/GeneratorPanel");
    // Replacement isn't anchored to the start, so VerdaluneBadge changes too.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Verdalune.UI.Reset.ResetView", "Templates/UI/Reset/ResetView"},
        {"Verdalune.UI.Hint.HintPopUp", "Templates/UI/Hint/HintPopUp"},
        {"Verdalune.Core.SpritesManager", "Templates/Core/SpritesManager"},
        {"Verdalune.Controllers.ResetController", "Templates/Controllers/ResetController"},
        {"Verdalune.UnlockModel", "Templates/UnlockModel"},
        {"HintsController", "HintsController"},          // no namespace: the bare name
        {"Verdalune.UI.VerdaluneBadge", "Templates/UI/TemplatesBadge"}, // every occurrence
    };
    for (const auto& [type, path] : cases) EXPECT_EQ(Utility::TemplatePathFromTypeName(type), path) << type;
}
