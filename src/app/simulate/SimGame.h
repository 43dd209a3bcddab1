#pragma once
// The game's rules without its screens, for the balance simulator: the real state
// owner, economy core and generator handlers in a scene of their own (with the task
// strip's component, which needs no screen), and the rules the other screens carry
// called through their screen-free statics. Time moves in the two ways the composed
// game knows: frames of 1/60 s (a player's tap is two of them, the action in the
// second, as the protocol's `tap`), and time away (the app paused, the clock moved,
// the app back: every generator replays the absence with its exact replay), so a
// run equals the composed game played with the same taps and the same absences.

#include "content/StoryDefinition.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/TemplateRegistry.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/SettingsStore.h"
#include "model/ForestResources.h"
#include "model/GameData.h"
#include "model/StoryModel.h"
#include "model/UpgradeType.h"
#include "persistence/PersistData.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Verdalune::Core {
class GameHandler;
}

namespace Verdalune::App::Simulate {

// One action of a player, each one tap.
struct Move {
    enum class Kind {
        Generator,    // a generator row: buys units, or starts a clicker's run
        Knowledge,    // buys the wisp knowledge item `id`
        NextStory,    // shows the next waiting story page
        Explore,      // explores the forest's catastrophe
        PayTravel,    // pays travel requirement number `id`
        Travel,       // starts the spirit migration
        ResetUpgrade, // buys the current reset offer of kind `upgrade`
        PickForest,   // moves to offered forest number `id` (picked and confirmed)
    };
    Kind kind = Kind::Generator;
    Model::ForestResources resource = Model::ForestResources::None;
    int id = 0;
    Model::UpgradeType upgrade = Model::UpgradeType::GENERATOR;
    // How many units a purchase buys: the buy-count button is first tapped round
    // to this mode (x1, x10, x100, ...), each of its taps two frames too.
    int buyCount = 0;

    static Move Press(Model::ForestResources r, int buyCount = 0) { return {Kind::Generator, r, 0, {}, buyCount}; }
    static Move Of(Kind kind, int id = 0) { return {kind, Model::ForestResources::None, id, {}, 0}; }
    static Move Upgrade(Model::UpgradeType type) { return {Kind::ResetUpgrade, Model::ForestResources::None, 0, type, 0}; }
    // What the move is, as the milestones and the decision log name it.
    std::string Describe() const;
};

class Game {
public:
    static constexpr std::int64_t TicksPerSecond = Engine::TimeSpan::TicksPerSecond;
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    // Seconds between two looks for a story page that became due, as the story area has.
    static constexpr double StoryCheckSeconds = 2.0;

    // A first start in the Regular forest, booted and one frame played, as a
    // headless session is before its first command. `seed` seeds the game's random numbers.
    explicit Game(std::uint64_t seed = 0);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Core::PersistData& Persist() { return persist_; }
    const Model::GameData& Data() const { return persist_.GameData; }
    Core::GameHandler& Handler() { return *handler_; }

    // Time since the start (the first frame included), exactly, in clock ticks.
    std::int64_t Ticks() const { return ticks_; }
    double Seconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    std::int64_t Frames() const { return frames_; }

    // One frame of 1/60 s; the clock moves by whole ticks, 60 frames making one second.
    void Frame();
    // The player away for `ticks`: the app paused, the clock moved, the app back.
    void Away(std::int64_t ticks);
    // One tap doing `move`: a frame, the move, a frame. False when it did nothing
    // (not on screen, not affordable, not allowed now); the frames run either way.
    bool Play(const Move& move);
    // One tap on the buy-count button: the next mode (x1, x10, x100, 1/2 Max, Max).
    void TapBuyCount();
    // Whether `move` would do something now (what Play's second frame would find).
    bool Possible(const Move& move) const;

    // The shortest absence after which some generator has finished a job, when
    // one runs: an absence no longer than this drops no part of any job.
    std::optional<std::int64_t> TicksToNextJob() const;

    // The story area's look for a due page (page 1 is shown at once), as every
    // two seconds of play.
    void CheckStory();
    const std::deque<const Model::StoryModel*>& StoryQueue() const { return storyQueue_; }

    // Whether the main screen offers the panel's location (once offered, it stays).
    bool PanelOpen(Model::Panels panel) const;
    // The wisp knowledge list looked at: every item now offered counts as seen.
    void LookAtKnowledge();
    // Starts the game in `forest` as a first spirit migration would (travel
    // requirements are not asked for): points granted, offers drawn, the forest entered.
    void EnterForest(Model::ForestType forest);

    // Told of every first: generators unlocked and bought, knowledge, story pages,
    // tasks, exploring, travel payments and starts, migrations, forests entered.
    std::function<void(const std::string& kind, const std::string& what)> onMilestone;

private:
    bool Apply(const Move& move);
    void Milestone(const std::string& kind, const std::string& what);
    void NotePanels();
    void NoteTask();

    Engine::Clock clock_;
    Engine::DataDirectory noDirectory_;
    Core::PersistData persist_;
    Engine::SettingsStore settings_; // in memory: the rules' screens read the default preferences
    Engine::TemplateRegistry templates_;
    std::unique_ptr<Engine::Scene> scene_;
    std::unique_ptr<Engine::Container> container_;
    Core::GameHandler* handler_ = nullptr;
    std::int64_t ticks_ = 0;
    std::int64_t frames_ = 0;
    Core::StoryDefinition::Stories stories_;
    std::deque<const Model::StoryModel*> storyQueue_;
    std::vector<bool> panelsOpen_;
    int lastTaskId_ = 0;
    std::vector<bool> bought_;
    Engine::Subscription unlocks_, buys_;
};

} // namespace Verdalune::App::Simulate
