#pragma once
// A one-time tutorial bubble pointing at part of the screen. It becomes a child
// of its target and goes away after four seconds, or with its target.
//
// Where the bubble goes: beside its target on the side its direction names
// (below it for Up, to its left for Right, to its right for Left), kept inside
// the screen, unless that covers what it points at, a part of the screen kept
// clear of hints (the tab bar: HintKeepOut) or leaves the screen. Then, or when
// another side covers fewer words and buttons, it sits on the side that does:
// below, to the left, to the right, or above with its pointer turned down. The
// pointer shown is the one towards the target, slid along the bubble's edge to
// stay aimed at it. While the target moves the bubble follows; it looks again
// for its place now and then, and at once when its target's neighbours change
// (a new row has come to lie under it).
//
// Inside a HintLayer its bubble is drawn in that layer, above everything of it,
// following the pop-up: shown while the pop-up is, faded with the groups above
// it, hidden while its target is scrolled or clipped away, gone with it.
// Elsewhere it is drawn with its target, above the target's earlier siblings and
// below its later ones.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/di/Container.h"
#include "engine/ui/RectTransform.h"
#include "utils/EnumArray.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune::Engine {
class CanvasGroup;
class GameObject;
class Image;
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

    // How far the pop-up's centre sits from its target's: below it for Up, beside it otherwise.
    static constexpr float UpDistance = 150;
    static constexpr float SideDistance = 300;
    static constexpr float LifeSeconds = 4;
    // How often it looks again for its place (a row may have come to lie under it).
    static constexpr float LookAgainSeconds = 0.1f;

    // Set by the template.
    Engine::Image* leftArrow = nullptr;
    Engine::Image* rightArrow = nullptr;
    Engine::Image* upArrow = nullptr;
    Engine::Image* downArrow = nullptr; // for a bubble above its target
    Engine::Text* description = nullptr;
    // The card with its pointers, the part placed, and how far inside the screen it stays.
    Engine::RectTransform* bubble = nullptr;
    float screenMargin = 0;
    // Above 0: the bubble, made for the longest words, is only as tall as its own need,
    // but never less than this.
    float leastHeight = 0;

    Utils::EnumArray<Engine::Image*, Direction> directionArrows;

    void WhenInjected(Engine::Transform* parent, Direction direction, std::string desc);
    // Sets the text and shows only the pointer of `direction`.
    void DisplayHint(Direction direction, const std::string& desc);
    // Points at one part of the target (the button its text names) instead of all of it.
    void AimAt(const Engine::RectTransform& part);
    // Starts the countdown to its end.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The sides a bubble may take around what it points at; the pointer shown says which.
    enum class Side { Below, Left, Right, Above };
    Side PlacedSide() const { return side_; }
    // What the bubble points at, world units (the aimed part, else the target).
    std::optional<Engine::Rect> AimedRect() const;

private:
    Engine::Routine DelayedDissapear();
    static bool IsDirection(Direction direction);
    void Place();
    void Follow();
    // How many of its target's siblings are shown.
    int Neighbours() const;
    void ShowPointer(Side side, Engine::Rect aim);
    void MoveBubbleToItsLayer();
    void FadeWithThePopUp();

    Engine::ObjectRef<Engine::GameObject> layered_;
    Engine::ObjectRef<Engine::GameObject> target_;
    Engine::ObjectRef<Engine::RectTransform> aim_;
    Engine::CanvasGroup* layerFade_ = nullptr;
    Direction direction_ = Direction::Up;
    Side side_ = Side::Below;
    // The bubble's centre from the aim's centre, and the aim it was placed for.
    Engine::Vector2 offset_{};
    std::optional<Engine::Rect> placedFor_;
    float sinceLook_ = 0;
    float madeHeight_ = 0; // the template's height, for the longest words
    int neighbours_ = -1;
};

} // namespace Verdalune::UI::Hint
