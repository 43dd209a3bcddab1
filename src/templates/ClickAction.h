#pragma once
// A template's binding of a control to a behaviour: each click of the button on
// its object runs the action. It lives with the button, and so with what the
// action reaches when both are parts of one template.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <string_view>

namespace Verdalune::Templates {

class ClickAction : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Templates.ClickAction";

    // Adds itself to `object`, whose Button it listens to.
    static ClickAction& Bind(Engine::GameObject& object, std::function<void()> action);

private:
    Engine::Subscription clicks;
};

} // namespace Verdalune::Templates
