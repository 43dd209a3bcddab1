#pragma once
// The fixed, ordered guidance tasks of each forest.

#include "model/ForestResources.h"
#include "model/TaskModel.h"

#include <string_view>
#include <vector>

namespace Verdalune::Core {

class TasksDefinition {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.TasksDefinition";

    // The forest's tasks in order, ids counted from 1 within the forest. A value
    // that names no forest gets the Regular list. Every call builds new objects.
    static std::vector<Model::TaskModel> PrepareTasks(Model::ForestType forestType);
};

} // namespace Verdalune::Core
