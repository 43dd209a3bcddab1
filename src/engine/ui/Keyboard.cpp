/*
 * Keeps one keyboard per scene, as an extension of it.
 */
#include "engine/ui/Keyboard.h"

#include "engine/core/Scene.h"

namespace Verdalune::Engine {

Keyboard& Keyboard::Of(Scene& scene) { return scene.Extension<Keyboard>(); }

} // namespace Verdalune::Engine
