#pragma once

#include <limits>

#include "model/TaskModel.h"

namespace Verdalune::Model {

// The task in progress and the balance its resource had when it began.
struct TaskState {
    static constexpr int FinishedTaskId = std::numeric_limits<int>::max();

    TaskModel task;
    double initialAmount = 0.0;

    // A new marker on every call: every task of this forest is done.
    static TaskState FinishedTask() {
        TaskState state;
        state.task.id = FinishedTaskId;
        return state;
    }
    bool IsFinished() const { return task.id == FinishedTaskId; }

    bool operator==(const TaskState&) const = default;
};

} // namespace Verdalune::Model
