/*
 * Checks how a dotted type name becomes a prefab path, from a type and from a plain string.
 */
#include "app/Utility.h"

#include <gtest/gtest.h>

namespace {
namespace UI {
// A stand-alone type with just the name constant: its real C++ scope has no Verdalune in it, so
// the expected path can come only from the string.
struct GeneratorPanel {
    static constexpr std::string_view TypeName = "Verdalune.UI.GeneratorPanel";
};
} // namespace UI
} // namespace

TEST(Utility, PrefabPathFromType) {
    EXPECT_EQ(Utility::PrefabPathFromType<UI::GeneratorPanel>(), "Prefabs/UI/GeneratorPanel");
    // Verdalune becomes Prefabs and dots become slashes, but a name without dots stays as it is.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Verdalune.UI.Reset.ResetView", "Prefabs/UI/Reset/ResetView"},
        {"Verdalune.UI.Hint.HintPopUp", "Prefabs/UI/Hint/HintPopUp"},
        {"Verdalune.Core.SpritesManager", "Prefabs/Core/SpritesManager"},
        {"Verdalune.Controllers.ResetController", "Prefabs/Controllers/ResetController"},
        {"Verdalune.UnlockModel", "Prefabs/UnlockModel"},
        {"HintsController", "HintsController"},          // no namespace: the bare name
        {"Verdalune.UI.VerdaluneBadge", "Prefabs/UI/PrefabsBadge"}, // every occurrence
    };
    for (const auto& [type, path] : cases) EXPECT_EQ(Utility::PrefabPathFromTypeName(type), path) << type;
}
