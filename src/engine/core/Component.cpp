/*
 * Passes a component's lookups, enabling and destruction on to its object and scene; only the
 * active state is answered from the component's own flag.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Verdalune::Engine {

Component::~Component() {
    // A component made outside any object has no scene to be removed from.
    if (gameObject_) gameObject_->scene().Forget(*this);
}

// These follow the object pointer unchecked, so a component without an object must not call them.
Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool value) { gameObject_->scene().SetComponentEnabled(*this, value); }
bool Component::isActiveAndEnabled() const { return live_; }

void Component::Destroy(GameObject& object) { object.scene().Destroy(object); }
void Component::Destroy(Component& component) { component.scene().Destroy(component); }
void Component::DestroyImmediate(GameObject& object) { object.scene().DestroyImmediate(object); }
void Component::DestroyImmediate(Component& component) { component.scene().DestroyImmediate(component); }

} // namespace Verdalune::Engine
