/*
 * Sets the scale before starting the tween, so each showing grows from startScale, not full size.
 */
#include "templates/PopIn.h"

#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

namespace Verdalune::Templates {

void PopIn::OnEnable() {
    transform().SetLocalScale({startScale, startScale});
    Engine::Tweens::Scale(transform(), 1.0f, duration).SetEase(Engine::Ease::OutBack);
}

} // namespace Verdalune::Templates
