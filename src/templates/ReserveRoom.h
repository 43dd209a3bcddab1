#pragma once
// While its object shows, the list beside it gives up room for it at its foot:
// a marker under a list never lies over the list's rows.

#include "engine/core/Component.h"

#include <string_view>

namespace Verdalune::Engine {
class GameObject;
}

namespace Verdalune::Templates {

class ReserveRoom : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Templates.ReserveRoom";

    Engine::GameObject* list = nullptr; // stretched over its parent, but for `room` at the bottom while this shows
    float room = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Leave(float bottom);
};

} // namespace Verdalune::Templates
