#pragma once
// The job timer of one generator: runs it every frame, credits finished jobs
// through the economy core, tries the generator's unlock rules after each job,
// and replays the jobs missed while the app was away.
//
// The timer values live in the Generator record (saved with the game, shown by
// the generator row); the handler only knows whether its timer runs and what
// its last replay produced.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/Generator.h"
#include "model/ResourceDict.h"
#include "model/ResourceModel.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Verdalune::Core {

class GameHandler;
class PersistData;

class GeneratorHandler : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.GeneratorHandler";

    // Bound by the composition root to build a new empty object carrying a new
    // handler with its collaborators; the caller parents it.
    class Factory : public Engine::PlaceholderFactory<GeneratorHandler> {};

    GeneratorHandler() = default;
    GeneratorHandler(GameHandler& gameHandler, PersistData& persistData)
        : _GameHandler(&gameHandler), _PresistData(&persistData) {}
    GeneratorHandler(const GeneratorHandler&) = delete;
    GeneratorHandler& operator=(const GeneratorHandler&) = delete;

    // The collaborators the container provides: GameHandler and PersistData. From
    // then on, for as long as it lives, it listens to the end of loads and of returns.
    void Inject(Engine::Injector& injector) override;

    Model::Generator* Generator() const { return _Generator; }
    // The resource of the generator it was bound to, kept as a value: a load
    // replaces the records before the handlers are bound to the new ones, and
    // finding a handler's new record must not read its old one.
    Model::ForestResources BoundResource() const { return boundResource; }
    // Binds the handler to a record of GameData.Generators; a job in progress
    // (TimerCurrent > 0) resumes at once.
    void SetGenerator(Model::Generator* generator);

    // Starts the timer unless it runs, when the generator has units or is a clicker.
    // actionClick: the player pressed the clicker.
    void StartTimer(bool actionClick);
    bool TimerStarted() const { return _startTimer; }

    // Yield per unit per second of each profit line, without count or modifiers.
    std::vector<Model::ResourceModel> IncomesPerSecond() const;

    // What the last replay of an absence added to each profit resource; emptied
    // every time the app is paused.
    Utils::ResourceDict IncomeFromIdle;

    // Named after its generator.
    void Start() override;
    void Update(float dt) override;
    // Pausing stops the timer (TimerCurrent is kept and saved) and forgets the last replay.
    void OnApplicationPause(bool paused) override;

    // Replays an absence (if any) and runs the timer when that says so.
    void StartGeneratorTimer(bool actionClick);

private:
    // Replays IdleTime; returns whether the timer should run afterwards.
    bool SimulateIdle();
    void JobDone();
    // `jobs` whole jobs of a continuous generator, as done one by one, with the
    // balance announcements gathered to one per changed resource at the end.
    void ReplayJobs(std::uint64_t jobs);
    bool ReplayExactly(std::uint64_t jobs);
    void ReplayOneByOne(std::uint64_t jobs);
    void AnnounceProfits();

    Model::Generator* _Generator = nullptr;
    Model::ForestResources boundResource = Model::ForestResources::None;
    bool _startTimer = false;
    Engine::Subscription startAfterLoads;
    Engine::Subscription replayAfterRestores;
    GameHandler* _GameHandler = nullptr;
    PersistData* _PresistData = nullptr;
};

} // namespace Verdalune::Core
