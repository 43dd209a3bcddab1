#pragma once
// The one-time tutorial hints: each is shown once per install, then marked as
// seen in the settings store (under the hint's name) for good, across restarts.
// Clearing the settings store shows them again.
//
// One at a time: a hint asked for while another shows, or while its target is
// hidden, waits its turn, and shows when the one before has gone and its target
// shows (dropped if its target goes); it is marked as seen when it shows.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "ui/hint/HintPopUp.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class RectTransform;
class SettingsStore;
class Transform;
} // namespace Verdalune::Engine

class HintsController : public Verdalune::Engine::Component {
public:
    static constexpr std::string_view TypeName = "HintsController";

    enum class Hints : std::int32_t { GetWater = 0, ShowStory = 1, NewLocation = 2 };
    static constexpr std::array<std::string_view, 3> HintsNames = {"GetWater", "ShowStory", "NewLocation"};

    void Inject(Verdalune::Engine::Injector& in) override;

    // The bubble for `hint` at `target`, aimed at `aim` (a part of the target) when given;
    // null when it was shown before, or when it waits for the one on screen to go.
    Verdalune::UI::Hint::HintPopUp* ShowHint(Verdalune::Engine::Transform& target, Hints hint,
                                             Verdalune::UI::Hint::HintPopUp::Direction direction,
                                             const Verdalune::Engine::RectTransform* aim = nullptr);
    // Shows the next waiting hint once the one on screen has gone.
    void Update(float dt) override;
    // The hint's text; empty for a value that is no hint.
    static std::string GetHintDescription(Hints hint);

private:
    struct Waiting {
        Verdalune::Engine::ObjectRef<Verdalune::Engine::Transform> target;
        Hints hint;
        Verdalune::UI::Hint::HintPopUp::Direction direction;
        Verdalune::Engine::ObjectRef<Verdalune::Engine::RectTransform> aim;
    };
    bool Shown(Hints hint) const;
    // A hint is on screen (its target shown).
    bool OnScreen() const;
    Verdalune::UI::Hint::HintPopUp* Show(const Waiting& request);

    std::vector<Waiting> waiting;
    Verdalune::Engine::ObjectRef<Verdalune::UI::Hint::HintPopUp> onScreen;
    Verdalune::UI::Hint::HintPopUp::Factory* _HintFactory = nullptr;
    Verdalune::Engine::SettingsStore* _Settings = nullptr;
};

namespace Verdalune::Utils {
template <> struct EnumInfo<::HintsController::Hints> {
    static constexpr int Count = 3;
    static constexpr const auto& Names = ::HintsController::HintsNames;
};
} // namespace Verdalune::Utils
