/*
 * Ties an action to an object's button through a component that holds the subscription.
 */
#include "templates/ClickAction.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

#include <stdexcept>

namespace Verdalune::Templates {

ClickAction& ClickAction::Bind(Engine::GameObject& object, std::function<void()> action) {
    auto* button = object.GetComponent<Engine::Button>();
    // Checked before the component is added, so a failed bind leaves the object as it was.
    if (!button) throw std::logic_error("A click action needs a button on " + object.name());
    ClickAction& binding = object.AddComponent<ClickAction>();
    binding.clicks = button->onClick.Subscribe(std::move(action));
    return binding;
}

} // namespace Verdalune::Templates
