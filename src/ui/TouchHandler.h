#pragma once
// The touch effect: wherever the player presses, a small burst of particles.
// It sits on the screen's canvas; the burst is set in the scene.

#include "engine/core/Component.h"

#include <string_view>

namespace Verdalune::Engine {
class Canvas;
class ParticleSystem;
} // namespace Verdalune::Engine

namespace Verdalune::UI {

class TouchHandler : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.TouchHandler";

    // Set in the scene.
    Engine::ParticleSystem* touchParticles = nullptr;

    // Finds the canvas on its own object.
    void Start() override;
    // After every update of the frame: a press made this frame bursts the particles there.
    void LateUpdate() override;

private:
    Engine::Canvas* canvas = nullptr;
};

} // namespace Verdalune::UI
