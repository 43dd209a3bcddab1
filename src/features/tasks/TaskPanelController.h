#pragma once
// The task strip of the main screen: one line naming the current task of the
// forest and a bar of its progress, measured from the balance the task started
// at. A task reached moves the strip on to the next at once; after the last one
// the strip keeps a closing line. The current task and its starting balance are
// part of the saved game, so a restart carries on where the player was.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tween.h"
#include "model/ForestResources.h"
#include "model/TaskModel.h"
#include "persistence/PersistData.h"

#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class Slider;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::UI {

class Preferences;

class TaskPanelController : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.TaskPanelController";

    static constexpr std::string_view FinishedText = "Explore to find hidden tasks";
    // The line changes by fading out, then in.
    static constexpr float TextFadeOutSeconds = 0.5f, TextFadeInSeconds = 1;
    static constexpr float ProgressSeconds = 0.1f, ProgressResetSeconds = 0.01f;

    // Set by the template.
    Engine::Slider* taskProgress = nullptr;
    Engine::Text* taskDescription = nullptr;

    void Inject(Engine::Injector& in) override;
    // Listens to balances (and to migrations, which clear the task) while enabled.
    void OnEnable() override;
    void OnDisable() override;
    // Picks the saved task up, or starts the forest's first.
    void Start() override;

    // A balance changed: the current task's bar follows it, and a task reached gives way to the next.
    void UpdateBalances(Model::ForestResources resource);

    // The current forest's tasks, in order, once the strip has first shown.
    const std::vector<Model::TaskModel>& AvailableTasks() const { return availableTasks; }
    // Where the bar is heading (0 to 1).
    float ProgressTarget() const { return progressTarget; }

private:
    void LoadLastTask();
    void StartTask(const Model::TaskModel& task);
    void DisplayTask(const Model::TaskModel& task);
    std::string TaskText(const Model::TaskModel& task) const;
    // The current task's line written again at once (the notation changed).
    void RewriteTask();
    void FinishTask();
    void DisplayFinishedTasks();
    void ShowText(std::string text, bool emptyBar);
    void MoveBar(float to, float seconds);
    void RestartBar();

    Core::PersistData* _PersistData = nullptr;
    Preferences* _Preferences = nullptr;
    std::vector<Model::TaskModel> availableTasks;
    bool loaded = false;
    float progressTarget = 0;
    Engine::Sequence textFade;
    Engine::Tween progressMove;
    Engine::Subscription balances; // while enabled
    Engine::Subscription resets;   // while enabled
    Engine::Subscription notationChanges; // while enabled
    Core::PersistData::Missed missedWhileDisabled;
};

} // namespace Verdalune::UI
