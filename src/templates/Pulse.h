#pragma once
// While its object is shown it swells a little and settles again, over and over:
// a button that wants to be pressed (the next story page) draws the eye without
// moving from its place. Only the scale moves.

#include "engine/core/Component.h"
#include "engine/core/Tween.h"

#include <string_view>

namespace Verdalune::Templates {

class Pulse : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Templates.Pulse";

    float peakScale = 1.07f;
    float halfPeriod = 0.6f; // seconds from rest to the peak

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween beat;
};

} // namespace Verdalune::Templates
