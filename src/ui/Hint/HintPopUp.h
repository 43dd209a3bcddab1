#pragma once
// A one-time tutorial bubble pointing at part of the screen. It becomes a child
// of its target, sits beside it (below it for Up, to its left for Right, to its
// right for Left), shows the pointer of its direction, and goes away after four
// seconds, or with its target. A bubble that would leave the screen slides back
// inside, its pointer sliding along its edge to stay aimed at the target as far
// as the edge allows.
//
// It is drawn with its target, above the target's earlier siblings and below its
// later ones: give a target room on the side its hints appear.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/di/Container.h"
#include "model/EnumArray.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Verdalune::Engine {
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Verdalune::Engine

namespace Verdalune::UI::Hint {

// Where the pointer points, seen from the bubble.
enum class HintDirection : std::int32_t { Up = 0, Left = 1, Right = 2 };
inline constexpr std::array<std::string_view, 3> HintDirectionNames = {"Up", "Left", "Right"};

} // namespace Verdalune::UI::Hint

namespace Verdalune::Utils {
template <> struct EnumInfo<UI::Hint::HintDirection> {
    static constexpr int Count = 3;
    static constexpr const auto& Names = UI::Hint::HintDirectionNames;
};
} // namespace Verdalune::Utils

namespace Verdalune::UI::Hint {

class HintPopUp : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Hint.HintPopUp";
    using Direction = HintDirection;

    // Create arguments: the target, the direction, the text.
    class Factory : public Engine::PlaceholderFactory<HintPopUp, Engine::Transform*, Direction, std::string> {
    };

    // How far the bubble's centre sits from its target's: below it for Up, beside it otherwise.
    static constexpr float UpDistance = 150;
    static constexpr float SideDistance = 300;
    static constexpr float LifeSeconds = 4;

    // Set by the template.
    Engine::Image* leftArrow = nullptr;
    Engine::Image* rightArrow = nullptr;
    Engine::Image* upArrow = nullptr;
    Engine::Text* description = nullptr;
    // The card with its pointers, the part kept inside the screen, and how far in.
    Engine::RectTransform* bubble = nullptr;
    float screenMargin = 0;

    Utils::EnumArray<Engine::Image*, Direction> directionArrows;

    void WhenInjected(Engine::Transform* parent, Direction direction, std::string desc);
    // Sets the text and shows only the pointer of `direction`.
    void DisplayHint(Direction direction, const std::string& desc);
    // Starts the countdown to its end.
    void Start() override;
    void OnEnable() override;

private:
    Engine::Routine DelayedDissapear();
    static bool IsDirection(Direction direction);
    void KeepOnScreen(Direction direction, Engine::Vector2 target);
};

} // namespace Verdalune::UI::Hint
