#pragma once
// A filter chip's two looks: dark with cream words, or, while its filter applies
// (its ring takes the category's colour), cream with dark words, so the chosen
// chip stands out from its neighbours at a glance.

#include "engine/core/Component.h"

#include <string_view>

namespace Verdalune::Engine {
class Image;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::Templates {

class ChipLook : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Templates.ChipLook";

    Engine::Image* ring = nullptr; // the behaviour colours it while the filter applies
    Engine::Image* face = nullptr;
    Engine::Text* label = nullptr;

    void LateUpdate() override;

private:
    int shown_ = -1;
};

} // namespace Verdalune::Templates
