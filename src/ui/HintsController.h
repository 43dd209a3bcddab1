#pragma once
// The one-time tutorial hints: each is shown once per install, then marked as
// seen in the settings store (under the hint's name) for good, across restarts.
// Clearing the settings store shows them again.

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "ui/Hint/HintPopUp.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Verdalune::Engine {
class SettingsStore;
class Transform;
} // namespace Verdalune::Engine

class HintsController : public Verdalune::Engine::Component {
public:
    static constexpr std::string_view TypeName = "HintsController";

    enum class Hints : std::int32_t { GetWater = 0, ShowStory = 1, NewLocation = 2 };
    static constexpr std::array<std::string_view, 3> HintsNames = {"GetWater", "ShowStory", "NewLocation"};

    void Inject(Verdalune::Engine::Injector& in) override;

    // The bubble for `hint` at `target`, unless it was shown before (then null).
    Verdalune::UI::Hint::HintPopUp* ShowHint(Verdalune::Engine::Transform& target, Hints hint,
                                             Verdalune::UI::Hint::HintPopUp::Direction direction);
    // The hint's text; empty for a value that is no hint.
    static std::string GetHintDescription(Hints hint);

private:
    Verdalune::UI::Hint::HintPopUp::Factory* _HintFactory = nullptr;
    Verdalune::Engine::SettingsStore* _Settings = nullptr;
};

namespace Verdalune::Utils {
template <> struct EnumInfo<::HintsController::Hints> {
    static constexpr int Count = 3;
    static constexpr const auto& Names = ::HintsController::HintsNames;
};
} // namespace Verdalune::Utils
