#pragma once
// The game's fixed tuning values and colours.

#include <array>

#include "engine/core/Color.h"

namespace Verdalune::Core {

struct Consts {
    static constexpr float IdleIncomeBaseMultiplier = 0.5f;
    static constexpr float IdleIncomeBonusMultiplier = 1.2f;
    // Bounds of the absence the offline-income dialog reports, in seconds.
    static constexpr int IdleIncomeMinimumTime = 10;
    static constexpr int IdleIncomeMaximumTime = 7200;

    // The state colours carry an alpha of 255, as the game always had them.
    static constexpr Engine::Color NewColor{0.20392157f, 0.6f, 0.8f, 255.0f};
    static constexpr Engine::Color CanBuyColor{0.2f, 0.8f, 0.2901961f, 255.0f};
    static constexpr Engine::Color DefaultColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Generator row frames, indexed by Category value 0-4.
    static constexpr std::array<Engine::Color, 5> CategoryColors = {{
        {0.6901961f, 0.4f, 0.3764706f, 1.0f},
        {0.41568628f, 0.49019608f, 0.5568628f, 1.0f},
        {0.7921569f, 0.56078434f, 0.25882354f, 1.0f},
        {0.36862746f, 0.46666667f, 0.011764706f, 1.0f},
        {0.67058825f, 0.6117647f, 0.4509804f, 1.0f},
    }};
};

} // namespace Verdalune::Core
