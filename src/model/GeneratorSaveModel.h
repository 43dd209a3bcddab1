#pragma once

#include <string_view>

namespace Verdalune::Model {

// The saved running state of one generator.
struct GeneratorSaveModel {
    static constexpr std::string_view TypeName = "Verdalune.Model.GeneratorSaveModel";

    bool unlocked = false;
    int state = 0;
    float timerCurrent = 0.0f;

    bool operator==(const GeneratorSaveModel&) const = default;
};

} // namespace Verdalune::Model
