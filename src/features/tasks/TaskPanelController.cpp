#include "features/tasks/TaskPanelController.h"

#include "content/TasksDefinition.h"
#include "economy/GameHandler.h"
#include "engine/di/Container.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "persistence/PersistData.h"
#include "ui/Preferences.h"

#include <algorithm>

namespace Verdalune::UI {

using Model::TaskModel;
using Model::TaskState;

void TaskPanelController::Inject(Engine::Injector& in) {
    in(_PersistData);
    in(_Preferences);
}

void TaskPanelController::OnEnable() {
    balances = Core::GameHandler::OnUpdateBalance.Subscribe(this, &TaskPanelController::UpdateBalances);
    // A migration clears the task: the new forest's list begins at once.
    resets = Core::PersistData::OnResetCompleted.Subscribe(this, &TaskPanelController::LoadLastTask);
    if (_Preferences)
        notationChanges = _Preferences->OnNotationChanged.Subscribe(this, &TaskPanelController::RewriteTask);
    // A migration while it did not listen: the new forest's list, caught up now.
    if (_PersistData && missedWhileDisabled.Listening(*_PersistData).reset && loaded) LoadLastTask();
}

void TaskPanelController::OnDisable() {
    balances.Reset();
    resets.Reset();
    notationChanges.Reset();
    if (_PersistData) missedWhileDisabled.StopListening(*_PersistData);
}

void TaskPanelController::Start() { LoadLastTask(); }

void TaskPanelController::LoadLastTask() {
    const Model::GameData& data = _PersistData->GameData;
    availableTasks = Core::TasksDefinition::PrepareTasks(data.CurrentForest ? data.CurrentForest->Type
                                                                            : Model::ForestType::Regular);
    // Set before the saved task is resumed, because UpdateBalances returns at once while this is
    // false and the bar would not catch up.
    loaded = true;
    if (data.TaskState) {
        if (data.TaskState->IsFinished()) {
            DisplayFinishedTasks();
        } else {
            const TaskModel task = data.TaskState->task;
            DisplayTask(task);
            // The balance may already have reached the goal, so this can finish the resumed task
            // and start the next within the same call.
            UpdateBalances(task.resource);
        }
        return;
    }
    if (availableTasks.empty()) {
        DisplayFinishedTasks();
        return;
    }
    StartTask(availableTasks.front());
    RestartBar();
}

void TaskPanelController::StartTask(const TaskModel& task) {
    // The balance at this moment becomes the zero point of progress, so what the player already
    // holds does not count towards the new task.
    _PersistData->GameData.TaskState = TaskState{task, _PersistData->GameData.Resources.Get(task.resource)};
    DisplayTask(task);
}

std::string TaskPanelController::TaskText(const TaskModel& task) const {
    if (!task.description.empty()) return task.description;
    return "Collect " + Preferences::IconAmount(_Preferences, task.resource, task.amount, 100, 100, "#FFFFFF", " ");
}

void TaskPanelController::DisplayTask(const TaskModel& task) { ShowText(TaskText(task), false); }

void TaskPanelController::RewriteTask() {
    const auto& state = _PersistData->GameData.TaskState;
    if (!taskDescription || !state || state->IsFinished()) return;
    // A change of task under way lands first, so the line shown is the current task's.
    textFade.Complete();
    taskDescription->SetText(TaskText(state->task));
}

void TaskPanelController::UpdateBalances(Model::ForestResources resource) {
    // Before the strip first shows, its start looks at the saved task itself.
    if (!loaded) return;
    const Model::GameData& data = _PersistData->GameData;
    // FinishTask replaces TaskState, so it is read afresh on each pass. The loop ends once the bar
    // is set, the tasks are finished or the next one wants another resource.
    while (data.TaskState && !data.TaskState->IsFinished() && data.TaskState->task.resource == resource) {
        const TaskState& state = *data.TaskState;
        const double gain = data.Resources.Get(resource) - state.initialAmount;
        const double progress = gain > 0 ? gain : 0; // spending never takes it below nothing
        // With a start of 40 and an amount of 50, a balance of 65 gives 25 / 50 = 0.5, and a
        // balance of 90 finishes the task. An amount of zero fails this test too, so the division
        // below never meets it.
        if (progress < state.task.amount) {
            MoveBar(static_cast<float>(progress / state.task.amount), ProgressSeconds);
            return;
        }
        // The next task may want the same resource: it is judged at once, from now.
        FinishTask();
    }
}

void TaskPanelController::FinishTask() {
    const int id = _PersistData->GameData.TaskState->task.id;
    const auto current =
        std::find_if(availableTasks.begin(), availableTasks.end(), [id](const TaskModel& t) { return t.id == id; });
    if (current != availableTasks.end() && current + 1 == availableTasks.end()) {
        DisplayFinishedTasks();
        return;
    }
    // A task this forest does not know starts the list again.
    const auto next = current == availableTasks.end() ? availableTasks.begin() : current + 1;
    // Only an empty list gets here with nothing to start.
    if (next == availableTasks.end()) {
        DisplayFinishedTasks();
        return;
    }
    StartTask(*next);
    RestartBar();
}

void TaskPanelController::DisplayFinishedTasks() {
    ShowText(std::string(FinishedText), true);
    _PersistData->GameData.TaskState = TaskState::FinishedTask();
}

// Out, the new text, (the bar emptied,) in; a newer line takes over from one still fading.
void TaskPanelController::ShowText(std::string text, bool emptyBar) {
    if (!taskDescription) return;
    textFade.Kill();
    Engine::Text& label = *taskDescription;
    textFade = Engine::Tweens::NewSequence(*this)
                   .Append(Engine::Tweens::Fade(label, 0, TextFadeOutSeconds))
                   .AppendCallback([&label, text = std::move(text)] { label.SetText(text); });
    if (emptyBar && taskProgress) {
        // Here the bar empties as a step of the text sequence, so a move still running is stopped
        // first; otherwise both would write to the slider.
        progressMove.Kill();
        progressTarget = 0;
        Engine::Slider& bar = *taskProgress;
        textFade.Append(Engine::Tweens::Float(
            bar, [&bar] { return bar.value(); }, [&bar](float v) { bar.SetValue(v); }, 0.0f, ProgressResetSeconds));
    }
    textFade.Append(Engine::Tweens::Fade(label, 1, TextFadeInSeconds));
}

void TaskPanelController::MoveBar(float to, float seconds) {
    // Recorded even without a slider, so ProgressTarget answers either way.
    progressTarget = to;
    if (!taskProgress) return;
    Engine::Slider& bar = *taskProgress;
    progressMove.Kill();
    progressMove = Engine::Tweens::Float(
        bar, [&bar] { return bar.value(); }, [&bar](float v) { bar.SetValue(v); }, to, seconds);
}

// What the bar was doing ends where it was going; then it empties.
void TaskPanelController::RestartBar() {
    progressMove.Complete();
    MoveBar(0, ProgressResetSeconds);
}

} // namespace Verdalune::UI
