/*
 * Runs an endless scale tween while enabled; disabling kills it before restoring the scale, so it
 * cannot overwrite the rest size.
 */
#include "templates/Pulse.h"

#include "engine/core/Transform.h"

namespace Verdalune::Templates {

void Pulse::OnEnable() {
    transform().SetLocalScale({1, 1});
    beat = Engine::Tweens::Scale(transform(), peakScale, halfPeriod)
               .SetEase(Engine::Ease::InOutSine)
               .SetLoops(-1, Engine::LoopType::Yoyo);
}

void Pulse::OnDisable() {
    beat.Kill();
    transform().SetLocalScale({1, 1});
}

} // namespace Verdalune::Templates
