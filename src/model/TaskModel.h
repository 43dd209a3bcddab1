#pragma once

#include <string>

#include "model/ForestResources.h"

namespace Verdalune::Model {

// One guidance task: gather `amount` of `resource`.
struct TaskModel {
    int id = 0;
    ForestResources resource = ForestResources::None;
    double amount = 0.0;
    std::string description;

    bool operator==(const TaskModel&) const = default;
};

} // namespace Verdalune::Model
