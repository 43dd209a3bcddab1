#pragma once
// What the automation protocol reads off the scene: objects by path, the tree
// of what is on screen, the text an object shows, and where a tap on an object
// lands. Positions are canvas units of the 1080x1920 reference canvas with the
// origin at the top left and y down, as the protocol speaks.
//
// A path is object names joined by '/'; it matches every active object whose
// full path from the scene root ends with those names; '*' stands for any one name.

#include "utils/Json.h"
#include "engine/core/Vector2.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class GameObject;
class Scene;
} // namespace Verdalune::Engine

namespace Verdalune::App::Automation {

using Utils::Json;

// The error when the path is malformed (empty, or an empty name in it).
std::optional<std::string> CheckPath(std::string_view path);
// Active objects matching the path, in tree order.
std::vector<Engine::GameObject*> FindObjects(Engine::Scene& scene, std::string_view path);

// The protocol's node: name, path, rect, visible, alpha, interactable, text and
// rich, sprite, children (active ones).
Json UiTree(Engine::GameObject& object);
// Every root of the scene, as nodes.
Json UiTree(Engine::Scene& scene);

// The text the object shows: its own label, else the first label inside it.
struct ShownText {
    std::string rich;  // as set
    std::string plain; // tags stripped
};
std::optional<ShownText> TextOf(Engine::GameObject& object);

// Whether the object acts on a press: a widget that is interactable (its canvas
// groups included), or a target that takes clicks.
bool TakesTaps(const Engine::GameObject* object);

// Where a tap on the object goes: the centre of its visible part (world units,
// y up), or why it cannot be tapped (nothing visible, transparent, covered).
struct TapPoint {
    std::optional<Engine::Vector2> world;
    std::string error;
};
TapPoint TapPointOf(Engine::GameObject& object);

// A protocol point (y down) in world units (y up) and back; a protocol offset likewise.
Engine::Vector2 ProtocolToWorld(double x, double y);
Engine::Vector2 ProtocolOffsetToWorld(double dx, double dy);

} // namespace Verdalune::App::Automation
