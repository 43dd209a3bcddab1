/*
 * Checks the timer that runs a generator's jobs: its frame steps, button presses, the replay of
 * time spent away, and its life on the game handler's object. The replay tests copy one starting
 * state into two runs, one through the real handlers and one through a job-by-job reference, and
 * turn both into an Outcome whose balances are text of exact bits. Fast replays must match the
 * reference to the last rounding, except that they announce a changed balance once instead of once
 * per job. Unlock and balance events are static, so a Probe subscribes for one run and the fixture
 * checks after each test that no listener is left.
 */
#include "economy/GeneratorHandler.h"
#include "engine/core/GameObject.h"

#include "../support/StaticEvents.h"
#include "../support/ReplayReference.h"
#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "economy/GameHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "persistence/PersistData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Verdalune::Model;
using Verdalune::UnlockModel;
using Verdalune::Core::ForestDefinition;
using Verdalune::Core::GameHandler;
using Verdalune::Core::GeneratorHandler;
using Verdalune::Core::GeneratorsDefinition;
using Verdalune::Core::PersistData;
using Verdalune::Utils::ResourceDict;
using R = ForestResources;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Uses the enum value as an index, so the name table has to stay in the order of the enum.
std::string Name(R r) {
    return std::string(ForestResourcesNames[static_cast<std::size_t>(r)]);
}

// Comparing bits instead of values lets a NaN match itself and tells 0.0 from -0.0. Sixteen hex
// digits and the terminator need 17 of the 24 bytes; 1.0 becomes 3ff0000000000000.
std::string Bits(double v) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
    return text;
}

// A balance sheet as text: keys in order, values as bits.
std::string Sheet(const ResourceDict& dict) {
    // Key order is part of the text, so two sheets with equal amounts still differ if their keys
    // were inserted in another order. A balance of 20 Water reads "Water=4034000000000000 ".
    std::string out;
    for (const auto& [r, v] : dict)
        out += Name(r) + "=" + Bits(v) + " ";
    return out;
}

GameData NewState(ForestType forest) {
    GameData data;
    data.CurrentForest = ForestDefinition::GetForestModelFromType(forest);
    data.Generators = GeneratorsDefinition::PrepareGenerators(forest);
    return data;
}

// Dereferences the lookup without a check, so the resource must be one of the generators in this
// state. The reference points into the state's own records: look it up again after the generator
// list is replaced.
Generator& Find(GameData& data, R resource) {
    return *data.FindGenerator(resource);
}

// Records unlock events with the whole balance sheet at that moment, and
// balance announcements.
struct Probe {
    // Both callbacks capture this, and the first also holds the reference to persist, so the probe
    // must stay at one address and persist must outlive it.
    explicit Probe(PersistData& persist)
        : unlocking(GameHandler::OnGeneratorUnlocked.Subscribe([this, &persist](R r) {
              unlocks.push_back(Name(r) + " @ " + Sheet(persist.GameData.Resources));
          })),
          balancing(GameHandler::OnUpdateBalance.Subscribe([this](R r) { balances.push_back(r); })) {}
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    std::vector<std::string> unlocks;
    std::vector<R> balances;
    // Declared after the vectors, so they are constructed later and destroyed earlier: the
    // callbacks have their vectors for as long as the subscriptions exist.
    Verdalune::Engine::Subscription unlocking, balancing;
};

// What a return from the background produces, for either replay.
struct Outcome {
    std::string resources;
    std::vector<bool> unlocked;
    std::vector<bool> seenCategories;
    std::vector<std::string> unlockEvents;
    std::vector<std::string> incomeFromIdle; // per handler, in list order
    std::vector<bool> running;
    // Two entries per generator, TimerCurrent and then IdleTime, including generators that do not
    // work in this forest; a replay that touched one of those would show up here.
    std::vector<float> timers;
    std::vector<std::vector<R>> balanceEvents; // per handler
};

// Fills the fields that are read the same way after either run. Income, running flags and balance
// events are left empty for the caller, because the two runs gather them differently.
Outcome Collect(const GameData& data, Probe& probe) {
    Outcome o;
    o.resources = Sheet(data.Resources);
    for (const Generator& g : data.Generators) {
        o.unlocked.push_back(g.Unlocked);
        o.timers.push_back(g.TimerCurrent);
        o.timers.push_back(g.IdleTime);
    }
    o.seenCategories = data.SeenGeneratorCategory;
    o.unlockEvents = probe.unlocks;
    return o;
}

// Every generator of the forest replays its absence, in catalogue order, as
// the handlers do when the app comes back.
Outcome ReplayFast(const GameData& start) {
    // Works on a copy, so the same start can be handed to the reference run afterwards.
    PersistData persist;
    persist.GameData = start;
    GameHandler game(persist);
    Probe probe(persist);
    std::vector<std::unique_ptr<GeneratorHandler>> handlers;
    for (Generator& g : persist.GameData.Generators) {
        if (!g.WorksIn(persist.GameData.CurrentForest->Type)) continue;
        handlers.push_back(std::make_unique<GeneratorHandler>(game, persist));
        // The handler keeps working on this record, so the generator list must not be resized or
        // replaced until the handlers are done.
        handlers.back()->SetGenerator(&g);
    }
    std::vector<std::vector<R>> events;
    // Starting is a second pass, after all handlers are bound. Taking the probe's balances after
    // each start empties it, so each entry holds one handler's announcements.
    for (auto& h : handlers) {
        h->StartGeneratorTimer(false);
        events.push_back(std::exchange(probe.balances, {}));
    }
    Outcome o = Collect(persist.GameData, probe);
    o.balanceEvents = events;
    // Read once all handlers have replayed, while the reference notes them right after each
    // generator. The comparison therefore also demands that a later replay leaves an earlier
    // handler's income and running flag alone.
    for (auto& h : handlers) {
        o.incomeFromIdle.push_back(Sheet(h->IncomeFromIdle));
        o.running.push_back(h->TimerStarted());
    }
    return o;
}

// The yardstick for ReplayFast: no handlers, just the same walk over the generators with the
// simulation called directly. It costs a step per job, so callers must keep the absences short
// enough to loop through.
Outcome ReplayReferenceRun(const GameData& start) {
    PersistData persist;
    persist.GameData = start;
    GameHandler game(persist);
    Probe probe(persist);
    std::vector<std::string> incomes;
    std::vector<bool> running;
    std::vector<std::vector<R>> events;
    for (Generator& g : persist.GameData.Generators) {
        if (!g.WorksIn(persist.GameData.CurrentForest->Type)) continue;
        ResourceDict income;
        // Stands when there is no positive idle time to simulate: a clicker waits for a press, any
        // other generator counts as running.
        bool go = !g.Clicker();
        if (g.IdleTime > 0.0f) go = ReplayReference::SimulateIdle(game, persist, g, income);
        incomes.push_back(Sheet(income));
        running.push_back(go);
        events.push_back(std::exchange(probe.balances, {}));
    }
    Outcome o = Collect(persist.GameData, probe);
    o.balanceEvents = events;
    o.incomeFromIdle = incomes;
    o.running = running;
    return o;
}

// All fields but the balance events must be equal. Timers are compared as floats, not bits, so a
// NaN timer would fail even if both runs had it.
void ExpectSameOutcome(const Outcome& fast, const Outcome& reference) {
    EXPECT_EQ(fast.resources, reference.resources);
    EXPECT_EQ(fast.unlocked, reference.unlocked);
    EXPECT_EQ(fast.seenCategories, reference.seenCategories);
    EXPECT_EQ(fast.unlockEvents, reference.unlockEvents);
    EXPECT_EQ(fast.incomeFromIdle, reference.incomeFromIdle);
    EXPECT_EQ(fast.running, reference.running);
    EXPECT_EQ(fast.timers, reference.timers);
    // Each replay announces what the jobs announced, once per resource.
    ASSERT_EQ(fast.balanceEvents.size(), reference.balanceEvents.size());
    // The size check above has to abort first, because the loop indexes both lists. Order is kept
    // by first appearance: Sapling, Seed, Soil, Sapling, Seed, Soil reduces to Sapling, Seed,
    // Soil.
    for (std::size_t h = 0; h < fast.balanceEvents.size(); ++h) {
        std::vector<R> once;
        for (R r : reference.balanceEvents[h])
            if (std::find(once.begin(), once.end(), r) == once.end()) once.push_back(r);
        EXPECT_EQ(fast.balanceEvents[h], once) << "handler " << h;
    }
}

// Gives every generator of the forest the same absence.
void Away(GameData& data, float seconds) {
    for (Generator& g : data.Generators)
        g.IdleTime = seconds;
}

class GeneratorHandlerTest : public testing::Test {
protected:
    // Runs after the test body's locals are gone, so their subscriptions should have ended by now.
    // A listener left on a static event would be called during later tests, with captured
    // references to dead objects.
    void TearDown() override { Verdalune::Testing::ExpectNoStaticListeners(); }
};

// A named change to a fresh state of the regular forest; the name labels failures.
struct Scenario {
    const char* name;
    std::function<void(GameData&)> setUp;
};

} // namespace

// ---- the frame algorithm --------------------------------------------------

TEST_F(GeneratorHandlerTest, FrameAlgorithmRunsJobsCarriesOvershootAndWaitsForClicks) {
    PersistData persist;
    persist.GameData = NewState(ForestType::Regular);
    GameData& data = persist.GameData;
    GameHandler game(persist);
    Probe probe(persist);
    // The upgrade is keyed by the generator that works, not by what it makes: this entry for Root
    // doubles the Water that roots yield.
    data.TemporaryProductionUpgrades[R::Root] = 2.0;

    // A job in progress resumes as soon as the record is bound.
    Generator& root = Find(data, R::Root);
    // A generator's unit count is simply the balance of its own resource, so this gives it three
    // roots.
    data.Resources.Set(R::Root, 3);
    root.TimerCurrent = 0.8f;
    GeneratorHandler rootTimer(game, persist);
    rootTimer.SetGenerator(&root);
    ASSERT_TRUE(rootTimer.TimerStarted());
    // 0.8 + 0.4 passes the one-second job length, so the job pays out and about 0.2 s is carried
    // over.
    rootTimer.Update(0.4f);
    EXPECT_EQ(data.Resources[R::Water], 6.0); // 3 units x 1 Water x 2
    // The sum is spelled out because float rounding makes it differ from a literal 0.2f; the
    // comparison is exact.
    EXPECT_EQ(root.TimerCurrent, 0.8f + 0.4f - 1.0f);
    EXPECT_FALSE(rootTimer.TimerStarted());
    rootTimer.Update(0.4f); // restarts, adds no time
    EXPECT_TRUE(rootTimer.TimerStarted());
    EXPECT_EQ(root.TimerCurrent, 0.8f + 0.4f - 1.0f);

    // Losing every unit stops it and clears the job.
    data.Resources.Set(R::Root, 0);
    rootTimer.Update(0.1f);
    EXPECT_FALSE(rootTimer.TimerStarted());
    EXPECT_EQ(root.TimerCurrent, 0.0f);
    // A further frame without units must not restart the job, unlike the restart after a finished
    // job above.
    rootTimer.Update(0.1f);
    EXPECT_FALSE(rootTimer.TimerStarted());

    // The clicker runs once per press and yields once, unmultiplied by units.
    Generator& water = Find(data, R::Water);
    GeneratorHandler waterTimer(game, persist);
    waterTimer.SetGenerator(&water);
    waterTimer.Update(1 / 60.0f);
    EXPECT_FALSE(waterTimer.TimerStarted());
    waterTimer.StartTimer(true);
    // One frame of about 0.0167 s is longer than the clicker's 0.01 s run, so it finishes here.
    // The next frame shows that no second run starts on its own, and the timer at 0 shows that a
    // clicker drops its overshoot.
    waterTimer.Update(1 / 60.0f);
    waterTimer.Update(1 / 60.0f);
    EXPECT_EQ(data.Resources[R::Water], 7.0);
    EXPECT_FALSE(waterTimer.TimerStarted());
    EXPECT_EQ(water.TimerCurrent, 0.0f);
    // One announcement from the root job and one from the click; the frames that finished nothing
    // announced nothing.
    EXPECT_EQ(probe.balances, (std::vector<R>{R::Water, R::Water}));

    // Per unit and second, without count or modifiers.
    GeneratorHandler leafTimer(game, persist);
    // The test gives Leaf no units, yet the rate is reported: it describes a single unit.
    leafTimer.SetGenerator(&Find(data, R::Leaf));
    EXPECT_EQ(leafTimer.IncomesPerSecond(), (std::vector<ResourceModel>{{R::Energy, 0.25}}));
}

// One press, as the row's button makes it: a clicker runs once at a time, and a
// press while its run is under way buys nothing; any other generator buys units
// whether or not its job runs.
TEST_F(GeneratorHandlerTest, APressRunsAClickerOnceAtATimeAndBuysAnyOtherGeneratorsUnits) {
    PersistData persist;
    persist.GameData = NewState(ForestType::Regular);
    GameData& data = persist.GameData;
    GameHandler game(persist);
    std::vector<R> bought;
    // The subscription is held in a local so that it lasts for the whole test; the lambda writes
    // into the vector declared before it.
    const auto buys = GameHandler::OnGeneratorBuy.Subscribe([&bought](R r) { bought.push_back(r); });

    GeneratorHandler waterTimer(game, persist);
    waterTimer.SetGenerator(&Find(data, R::Water));
    EXPECT_TRUE(game.PressGenerator(waterTimer));
    EXPECT_TRUE(waterTimer.TimerStarted());
    waterTimer.Update(0.004f); // of its 0.01 s
    ASSERT_GT(Find(data, R::Water).TimerCurrent, 0.0f);
    EXPECT_FALSE(game.PressGenerator(waterTimer)); // the run under way
    EXPECT_EQ(bought, (std::vector<R>{R::Water}));
    // 0.004 + 0.01 s exceeds the 0.01 s run, which ends it and makes the clicker ready for another
    // press.
    waterTimer.Update(0.01f);
    ASSERT_FALSE(waterTimer.TimerStarted());
    EXPECT_TRUE(game.PressGenerator(waterTimer)); // the next run
    EXPECT_EQ(bought, (std::vector<R>{R::Water, R::Water}));

    // Roots are paid for in Water, so this covers both purchases below and setting it to 0 later
    // makes the third one fail.
    data.Resources.Set(R::Water, 1000);
    GeneratorHandler rootTimer(game, persist);
    rootTimer.SetGenerator(&Find(data, R::Root));
    EXPECT_TRUE(game.PressGenerator(rootTimer));
    // The frame starts the job of the newly bought root, so that the next press comes while it
    // runs.
    rootTimer.Update(0.1f);
    ASSERT_TRUE(rootTimer.TimerStarted());
    EXPECT_TRUE(game.PressGenerator(rootTimer));
    EXPECT_EQ(data.Resources[R::Root], 2.0);
    data.Resources.Set(R::Water, 0);
    EXPECT_FALSE(game.PressGenerator(rootTimer)); // unpaid
    EXPECT_EQ(data.Resources[R::Root], 2.0);
}

TEST_F(GeneratorHandlerTest, ShortAndClickerAbsencesAndPause) {
    PersistData persist;
    persist.GameData = NewState(ForestType::Regular);
    GameData& data = persist.GameData;
    GameHandler game(persist);

    // One absence and the state expected after it. The Fruit balance is checked in the Cone rows
    // as well, where it must stay at 0.
    struct Case {
        R generator;
        double units;
        float idle;
        float timerAfter;
        bool running;
        double fruitAfter;
    };
    const Case cases[] = {
        {R::Fruit, 0, 20, 20, true, 0}, // a clicker's run in progress resumes
        {R::Fruit, 0, 40, 0, false, 1}, // finished while away: one run, then waits
        {R::Cone, 0, 5, 5, true, 0},    // shorter than a job: no job, timer advanced
        {R::Cone, 0, -5, 0, true, 0},   // a negative absence replays nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.generator) + " idle " + std::to_string(c.idle));
        Generator& g = Find(data, c.generator);
        // The rows share one state, so the balance and timer left by the row before are cleared.
        data.Resources.Set(R::Fruit, 0);
        g.TimerCurrent = 0;
        g.IdleTime = c.idle;
        GeneratorHandler h(game, persist);
        h.SetGenerator(&g);
        h.StartGeneratorTimer(false);
        EXPECT_EQ(g.TimerCurrent, c.timerAfter);
        EXPECT_EQ(h.TimerStarted(), c.running);
        EXPECT_EQ(data.Resources[R::Fruit], c.fruitAfter);
    }

    // Root, 2 units, 10.5 s away: 10 jobs, the remainder dropped.
    Generator& root = Find(data, R::Root);
    data.Resources.Set(R::Root, 2);
    data.Resources.Set(R::Water, 1);
    // The saved half second does not count towards the replay: 0.5 + 10.5 would make 11 one-second
    // jobs, but the result below is that of 10.
    root.TimerCurrent = 0.5f;
    root.IdleTime = 10.5f;
    GeneratorHandler h(game, persist);
    h.SetGenerator(&root);
    // No StartGeneratorTimer call is needed here: with a job in progress, binding the record
    // starts the timer and replays the absence at once.
    EXPECT_TRUE(h.TimerStarted());
    // The idle income is what the absence earned, 10 jobs x 2 units = 20, without the 1 Water
    // already held; the balance shows both, 21.
    EXPECT_EQ(Sheet(h.IncomeFromIdle), "Water=" + Bits(20.0) + " ");
    EXPECT_EQ(data.Resources[R::Water], 21.0);
    EXPECT_EQ(root.TimerCurrent, 0.0f);
    // The absence is used up by the replay, so starting again cannot pay for it twice.
    EXPECT_EQ(root.IdleTime, 0.0f);

    // Pausing stops the timer and empties the idle income, so the next return starts its tally
    // from nothing.
    h.OnApplicationPause(true);
    EXPECT_FALSE(h.TimerStarted());
    EXPECT_EQ(h.IncomeFromIdle.Count(), 0);
}

// A saved timer that is not a time into a job neither stalls the generator nor
// makes it finish a job every other frame.
TEST_F(GeneratorHandlerTest, DamagedSavedTimerRunsAtTheGeneratorsPace) {
    // One value that compares false with everything and three far outside a job's length, in both
    // directions.
    for (const float saved : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -1e30f, 1e30f}) {
        SCOPED_TRACE(saved);
        PersistData persist;
        persist.GameData = NewState(ForestType::Regular);
        GameHandler game(persist);
        Generator& root = Find(persist.GameData, R::Root); // 1 s jobs
        persist.GameData.Resources.Set(R::Root, 1);
        root.TimerCurrent = saved;
        GeneratorHandler h(game, persist);
        h.SetGenerator(&root);
        // Thirty frames of 0.1 s. A stalled timer would leave 0 Water; one that kept a huge
        // overshoot, where 1e30 - 1 is still 1e30, would pay every other frame, about 15 jobs. The
        // bounds below rule out both.
        for (int frame = 0; frame < 30; ++frame)
            h.Update(0.1f);
        // Three seconds: one to three jobs, whatever was saved.
        EXPECT_GE(persist.GameData.Resources[R::Water], 1.0);
        EXPECT_LE(persist.GameData.Resources[R::Water], 3.0);
        // The record itself must recover too, not just the income, since the timer is part of the
        // saved state.
        EXPECT_TRUE(std::isfinite(root.TimerCurrent));
    }
}

// ---- the exact replay against the job-by-job one ---------------------------

TEST_F(GeneratorHandlerTest, ReplayMatchesJobByJob) {
    // Each scenario picks a place where computing many jobs at once could part from adding them
    // one by one: shortages, unlocks, rounding, special values and generators that feed
    // themselves.
    const Scenario scenarios[] = {
        {"planter ant runs short of seed",
         [](GameData& d) {
             // Each ant eats one seed per job, so three ants get through 33 jobs on 100 seed, far
             // short of the 1000 jobs of 15 s in the absence.
             d.Resources.Set(R::PlanterAnt, 3);
             d.Resources.Set(R::Seed, 100);
             d.Resources.Set(R::Soil, 1e6);
             Away(d, 15 * 1000);
         }},
        {"planter ant runs short of soil, sapling key new",
         [](GameData& d) {
             // 700 jobs of two ants need 1400 seed at most, so soil is what ends the work. The
             // sapling balance does not exist yet, so the replay also has to insert its key in the
             // same place as the reference.
             d.Resources.Set(R::Soil, 999);
             d.Resources.Set(R::Seed, 1e5);
             d.Resources.Set(R::PlanterAnt, 2);
             Away(d, 15 * 700);
         }},
        {"planter ant short from the start",
         [](GameData& d) {
             // Two ants need two seed for a job and there is one, so not even the first job can be
             // paid.
             d.Resources.Set(R::PlanterAnt, 2);
             d.Resources.Set(R::Seed, 1);
             d.Resources.Set(R::Soil, 1e9);
             Away(d, 15 * 100);
         }},
        {"chain: root core makes roots, roots make water",
         [](GameData& d) {
             // What RootCore makes is the unit count of Root, so the outcome depends on which
             // generator replays first; both runs walk the list in the same order.
             d.Resources.Set(R::Root, 5);
             d.Resources.Set(R::RootCore, 2);
             d.Resources.Set(R::Leaf, 7);
             d.Resources.Set(R::Branch, 3);
             Away(d, 3600);
         }},
        {"unlocks reached mid-replay, growing and shrinking balances",
         [](GameData& d) {
             d.Resources.Set(R::Root, 3);
             d.Resources.Set(R::Water, 0.3);
             d.Resources.Set(R::PlanterAnt, 1);
             d.Resources.Set(R::Seed, 40);
             d.Resources.Set(R::Soil, 1e6);
             // Three roots add 3 Water a second, so the 300 mark is crossed in job 100, where two
             // rules share it and must fire in list order. The 1e9 mark stays out of reach of a
             // 1000 s absence.
             Find(d, R::Root).Unlocks = std::vector<UnlockModel>{
                 {R::Cone, Verdalune::Utils::OrderedMap<R, double>{{R::Water, 700.3}, {R::Root, 1}}},
                 {R::Leaf, Verdalune::Utils::OrderedMap<R, double>{{R::Water, 300}}},
                 {R::Branch, Verdalune::Utils::OrderedMap<R, double>{{R::Water, 300}}},
                 {R::Bark, std::nullopt},
                 {R::Wisps, Verdalune::Utils::OrderedMap<R, double>{{R::Water, 1e9}}},
                 {R::Woodpecker, Verdalune::Utils::OrderedMap<R, double>{{R::Water, 5}}},
             };
             // Holds only while enough seed is left, and again for a rule already met.
             Find(d, R::PlanterAnt).Unlocks = std::vector<UnlockModel>{
                 {R::Oak, Verdalune::Utils::OrderedMap<R, double>{{R::Seed, 30}, {R::Sapling, 5}}},
                 {R::Boar, Verdalune::Utils::OrderedMap<R, double>{{R::Seed, 100}}},
                 {R::Fruit, Verdalune::Utils::OrderedMap<R, double>{{R::Sapling, 1}, {R::Seed, NaN}}},
                 {R::Leaf, Verdalune::Utils::OrderedMap<R, double>{}},
             };
             // For the ant this is 66 jobs, but its 40 seed last for 40. Seed drops below 30 at
             // job 11, so a rule asking for 30 can be met early in the replay and not at its end.
             Away(d, 1000);
         }},
        {"forest income modifier and production modifiers",
         [](GameData& d) {
             // Switching the forest replaces the generator list, so it has to come before Away
             // sets the idle times.
             d.CurrentForest = ForestDefinition::GetForestModelFromType(ForestType::Burning);
             d.Generators = GeneratorsDefinition::PrepareGenerators(ForestType::Burning);
             // Factors such as 0.7 have no exact binary form, so the additions round. Over a day
             // of one-second jobs the fast replay must reproduce that rounding, as multiplying
             // once by the job count would not.
             d.CurrentForest->IncomeModifier[R::Water] = 0.7f;
             d.TemporaryProductionUpgrades[R::Root] = 1.3;
             d.ResetUpgrades.emplace();
             d.ResetUpgrades->PermanentProductionBoost[R::Root] = 0.35f;
             d.ResetUpgrades->PermanentProductionBoost[R::Oak] = 0.1f;
             d.Resources.Set(R::Water, 0.1);
             d.Resources.Set(R::Root, 7);
             d.Resources.Set(R::Oak, 3);
             // Above 2^53 neighbouring doubles are 2 apart, so at 1e16 small changes are rounded
             // to that grid or lost.
             d.Resources.Set(R::Acorn, 1e16);
             Away(d, 86400);
         }},
        {"balances that are not finite",
         [](GameData& d) {
             // NaN and both infinities, on produced as well as consumed balances. NaN compares
             // false with any threshold, so shortage and unlock tests on it must take the same
             // branch in both runs.
             d.Resources.Set(R::Root, 2);
             d.Resources.Set(R::Water, NaN);
             d.Resources.Set(R::Leaf, Inf);
             d.Resources.Set(R::Energy, -Inf);
             d.Resources.Set(R::PlanterAnt, 1);
             d.Resources.Set(R::Seed, Inf);
             d.Resources.Set(R::Soil, 1e4);
             d.Resources.Set(R::Cone, NaN);
             Away(d, 5000);
         }},
        {"a generator making its own units and one listing a resource twice",
         [](GameData& d) {
             // The product is also the unit count, so the generator's own jobs change the number
             // its profit is multiplied by.
             Find(d, R::RootCore).Profits = {{R::RootCore, 0.01}};
             // Four leaves add 2 and then take 1 Energy in each job. The two lines have to be
             // applied in order, since merging them into +1 could round differently.
             Find(d, R::Leaf).Profits = {{R::Energy, 0.5}, {R::Energy, -0.25}};
             Find(d, R::Leaf).Unlocks = std::vector<UnlockModel>{
                 {R::Branch, Verdalune::Utils::OrderedMap<R, double>{{R::Energy, 50}}}};
             d.Resources.Set(R::RootCore, 3);
             d.Resources.Set(R::Leaf, 4);
             Away(d, 3000);
         }},
        {"overflow to infinity and additions absorbed by a huge balance",
         [](GameData& d) {
             // Each job adds 1e306 to 1e307. The largest double is about 1.798e308, so job 170 of
             // 200 overflows to infinity and the rest must leave it there.
             d.Resources.Set(R::Root, 1e306);
             d.Resources.Set(R::Water, 1e307);
             d.Resources.Set(R::Leaf, 1);
             // Neighbouring doubles at 1e300 are vastly further apart than a leaf's 0.25, so these
             // additions change nothing.
             d.Resources.Set(R::Energy, 1e300);
             Away(d, 200);
         }},
    };
    Verdalune::Engine::LogCapture log; // the rule for a generator this forest lacks
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // Built anew for each scenario, so no change leaks into the next one; both replays then
        // copy it.
        GameData start = NewState(ForestType::Regular);
        s.setUp(start);
        ExpectSameOutcome(ReplayFast(start), ReplayReferenceRun(start));
    }
}

TEST_F(GeneratorHandlerTest, HugeAbsencesFinishWithTheStateOfEnoughJobs) {
    // After a consumer runs short, or once every addition is absorbed, more jobs
    // change nothing: the result of an endless absence is that of a few hundred jobs.
    const auto setUp = [](GameData& d) {
        // Settles within 33 jobs, when the seed runs short; the water below overflows to infinity
        // in the second job.
        d.Resources.Set(R::PlanterAnt, 3);
        d.Resources.Set(R::Seed, 100);
        d.Resources.Set(R::Soil, 1e9);
        d.Resources.Set(R::Root, 1e308);
        d.Resources.Set(R::Water, 1e307);
        d.Resources.Set(R::Leaf, 2);
        d.Resources.Set(R::Energy, 1e300);
        d.Resources.Set(R::Bark, 2);
        d.Resources.Set(R::Resin, NaN);
    };
    GameData fewJobs = NewState(ForestType::Regular);
    setUp(fewJobs);
    // 300 jobs for each generator, whatever its job length: enough for all these balances to
    // settle and few enough for the reference to loop through.
    for (Generator& g : fewJobs.Generators)
        g.IdleTime = g.TimerInSeconds * 300;
    const Outcome reference = ReplayReferenceRun(fewJobs);
    // From 3e38 s on, the job count no longer fits a 64-bit integer, and infinity has no count at
    // all.
    for (const float absence : {1e12f, 3e38f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(absence);
        GameData endless = NewState(ForestType::Regular);
        setUp(endless);
        Away(endless, absence);
        const Outcome fast = ReplayFast(endless);
        // Balances, unlocks and idle income are compared, but not the timers, which are outside
        // what this test claims.
        EXPECT_EQ(fast.resources, reference.resources);
        EXPECT_EQ(fast.unlocked, reference.unlocked);
        EXPECT_EQ(fast.incomeFromIdle, reference.incomeFromIdle);
    }
}

TEST_F(GeneratorHandlerTest, AReplayOfInfiniteCountsAndBalancesMakesNoNaN) {
    // Infinitely many planter ants eat an infinite seed stock: one job takes
    // infinity from infinity, which may not leave a balance that is not a number.
    // Infinitely many roots fill the water to infinity, which stays.
    GameData start = NewState(ForestType::Regular);
    start.Resources.Set(R::PlanterAnt, Inf);
    start.Resources.Set(R::Seed, Inf);
    start.Resources.Set(R::Soil, Inf);
    start.Resources.Set(R::Root, Inf);
    start.Resources.Set(R::Water, 5);
    for (Generator& g : start.Generators)
        g.IdleTime = g.TimerInSeconds * 40;
    // In the text check below, the leading "=" ties the pattern to the start of a value, so the
    // same digits inside another number do not match.
    const Outcome fast = ReplayFast(start);
    // No quiet NaN's bits, of either sign (infinity less infinity has its sign bit set).
    for (const char* nan : {"=7ff8", "=fff8"}) EXPECT_EQ(fast.resources.find(nan), std::string::npos) << fast.resources;
    // Equality alone would not be enough, because it would also hold if both runs produced the
    // same NaN.
    ExpectSameOutcome(fast, ReplayReferenceRun(start));
}

TEST_F(GeneratorHandlerTest, EndlessAbsenceOfAConsumerThatNeverRunsShortFinishes) {
    GameData start = NewState(ForestType::Regular);
    start.Resources.Set(R::PlanterAnt, 3);
    start.Resources.Set(R::Seed, Inf);
    start.Resources.Set(R::Soil, Inf);
    // The ant alone has been away; 3e38 s is about 2e37 jobs, so no reference run is possible and
    // the test checks the result directly.
    Find(start, R::PlanterAnt).IdleTime = 3e38f;
    PersistData after;
    GameHandler game(after);
    after.GameData = start;
    GeneratorHandler h(game, after);
    h.SetGenerator(&Find(after.GameData, R::PlanterAnt));
    h.StartGeneratorTimer(false);
    // Infinity less a finite amount stays infinite, so the seed is never short and cannot end the
    // replay early.
    EXPECT_EQ(after.GameData.Resources[R::Seed], Inf);
    // A lower bound, because repeated addition stops changing a double once the spacing of its
    // neighbours outgrows the amount added.
    EXPECT_GT(after.GameData.Resources[R::Sapling], 1e15); // far more jobs than a loop could do
}

TEST_F(GeneratorHandlerTest, ReplayAnnouncesEachChangedBalanceOnce) {
    GameData start = NewState(ForestType::Regular);
    start.Resources.Set(R::Root, 4);
    start.Resources.Set(R::PlanterAnt, 1);
    start.Resources.Set(R::Seed, 1e3);
    start.Resources.Set(R::Soil, 1e9);
    Find(start, R::Root).IdleTime = 2000;
    // Time for 2000 jobs, but one ant with 1000 seed can work through just 1000 of them.
    Find(start, R::PlanterAnt).IdleTime = 15 * 2000;
    const Outcome fast = ReplayFast(start);
    const Outcome reference = ReplayReferenceRun(start);
    EXPECT_EQ(fast.resources, reference.resources);
    // Flattened across handlers, so the expected list also fixes the order: Root's Water first,
    // then the ant's three balances.
    std::vector<R> fastEvents, referenceEvents;
    for (const auto& e : fast.balanceEvents)
        fastEvents.insert(fastEvents.end(), e.begin(), e.end());
    for (const auto& e : reference.balanceEvents)
        referenceEvents.insert(referenceEvents.end(), e.begin(), e.end());
    EXPECT_EQ(fastEvents, (std::vector<R>{R::Water, R::Sapling, R::Seed, R::Soil}));
    // The reference speaks up per job: 2000 root jobs with one balance each, and 1000 ant jobs
    // with three.
    EXPECT_EQ(referenceEvents.size(), 2000u + 3u * 1000u);
}

TEST_F(GeneratorHandlerTest, RandomisedStatesMatchJobByJob) {
    // The fixed seed makes a failing trial repeatable with the same standard library. All values
    // come from one stream, so adding or moving a draw changes everything after it.
    std::mt19937_64 random(20261223);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Gives 0 to n - 1, so n must be positive; pick(k) used as a condition is false once in k
    // draws.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Half the draws are special: zero, NaN, an infinity, a power-of-two scale up to 2^119, or a
    // huge balance. The rest are fractions such as 2500 / 3 that have no exact binary form.
    const auto amount = [&]() -> double {
        switch (pick(10)) {
        case 0:
            return 0.0;
        case 1:
            return NaN;
        case 2:
            return pick(2) ? Inf : -Inf;
        case 3:
            return std::ldexp(unit(random), pick(120));
        // In this range neighbouring doubles lie between 0.125 and 16 apart, so job incomes are
        // partly or wholly rounded away.
        case 4:
            return 1e15 + unit(random) * 1e17; // coarse rounding grid
        default:
            return std::floor(unit(random) * 5000) / (1 + pick(7));
        }
    };
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const auto forest = static_cast<ForestType>(pick(8));
        GameData start = NewState(forest);
        for (int i = 0; i < 12; ++i) {
            // Starts at 1, so the resource with value 0 is left without modifiers. Twelve draws
            // may hit the same resource again; the last one counts.
            const auto r = static_cast<R>(1 + pick(ForestResourcesCount - 1));
            start.CurrentForest->IncomeModifier[r] =
                pick(3) ? 0.0f : static_cast<float>(0.3 + 1.5 * unit(random));
            start.TemporaryProductionUpgrades[r] = pick(2) ? 0.0 : 0.5 + 2.5 * unit(random);
        }
        if (pick(2)) {
            start.ResetUpgrades.emplace();
            start.ResetUpgrades->PermanentProductionBoost[R::Root] = static_cast<float>(unit(random));
            start.ResetUpgrades->PermanentProductionBoost[R::PlanterAnt] = 0.1f;
        }
        // About one trial in four has absences of under three jobs, where the edge between no job
        // and one job matters; the others reach up to 3000.
        const double jobsScale = pick(4) == 0 ? 3.0 : 3000.0;
        for (Generator& g : start.Generators) {
            // A quarter of the generators keep the units they have. Of the rest, seven in eight
            // get a whole count from 0 to 59 and the others an extreme amount.
            if (pick(4)) start.Resources.Set(g.Resource, pick(8) ? std::floor(unit(random) * 60) : amount());
            for (const ResourceModel& p : g.Profits)
                if (pick(3)) start.Resources.Set(p.Resource, amount());
            g.Unlocked = pick(2);
            // Mostly not a whole number of jobs, so the remainder has to be handled alike in both
            // runs.
            g.IdleTime = static_cast<float>(g.TimerInSeconds * jobsScale * unit(random));
            if (pick(3) == 0 && !g.Profits.empty()) {
                // A rule on a produced balance somewhere along this replay.
                const ResourceModel& line =
                    g.Profits[static_cast<std::size_t>(pick(static_cast<int>(g.Profits.size())))];
                // The threshold lies within reach on either side of the balance. With base 100, an
                // amount of 1 and a scale of 3, reach is 180 and the rule asks for something from
                // -80 to 280, so some rules hold at once, some midway and some not at all.
                const double base = start.Resources.Get(line.Resource);
                const double reach = std::fabs(line.Amount) * 60 * jobsScale;
                // Keeps the catalogue's own rules and appends to them, so the added rule is tested
                // alongside the rest.
                std::vector<UnlockModel> rules = g.Unlocks.value_or(std::vector<UnlockModel>{});
                rules.push_back({start
                                     .Generators[static_cast<std::size_t>(
                                         pick(static_cast<int>(start.Generators.size())))]
                                     .Resource,
                                 Verdalune::Utils::OrderedMap<R, double>{
                                     {line.Resource, base + (2 * unit(random) - 1) * reach}}});
                g.Unlocks = rules;
            }
        }
        ExpectSameOutcome(ReplayFast(start), ReplayReferenceRun(start));
    }
}

// ---- the timers of the forest on the game handler's object ------------------

namespace {

// The game handler composed on an installer object, as at boot.
struct Installed {
    explicit Installed(PersistData& persist)
        : container(scene, templates), root(scene.CreateObject("Installer")), game(Compose(persist)) {}
    // Called from the initialiser of game, so it may use the container and root but not game
    // itself. The bindings must be complete before ResolveEagers, which creates the non-lazy game
    // handler and, with it, the timers.
    GameHandler& Compose(PersistData& persist) {
        container.BindInstance(persist);
        container.Bind<GameHandler>().FromNewComponentOn(root).NonLazy();
        container.BindFactory<GeneratorHandler::Factory>().FromNewObject();
        container.ResolveEagers();
        return *container.Resolve<GameHandler>();
    }
    // The declaration order is the construction order: the container needs the scene and the
    // templates, root needs the scene, and game needs both container and root. Moving a member
    // would use another before it exists.
    Verdalune::Engine::Scene scene;
    Verdalune::Engine::TemplateRegistry templates;
    Verdalune::Engine::Container container;
    Verdalune::Engine::GameObject& root;
    GameHandler& game;
};

} // namespace

TEST_F(GeneratorHandlerTest, GameHandlerBuildsRebindsAndRemovesTheForestsTimers) {
    PersistData persist;
    persist.GameData = NewState(ForestType::Burning);
    {
        // Units and timer are set before the boot, because the timers are built and bound during
        // it.
        persist.GameData.Resources.Set(R::Root, 2);
        Find(persist.GameData, R::Root).TimerCurrent = 0.5f; // a job in progress at boot
        Installed boot(persist);
        Verdalune::Engine::Scene& scene = boot.scene;
        Verdalune::Engine::GameObject& root = boot.root;
        GameHandler& game = boot.game;

        const std::vector<R> expected = {
            R::Water,   R::Root, R::Wisps, R::RootCore,   R::Ants,          R::MovingRoots,  R::Cone,
            R::Sapling, R::Oak,  R::Fire,  R::FireBranch, R::FireproofBark, R::FireSquirrel, R::FireGoddess};
        std::vector<R> built;
        for (GeneratorHandler* h : game.GeneratorHandlerList())
            built.push_back(h->Generator()->Resource);
        ASSERT_EQ(built, expected);
        // Each timer lives on a child object of its own under the installer.
        ASSERT_EQ(root.childCount(), expected.size());
        // Entry 1 is Root, which resumes its saved job; entry 0 is the Water clicker, which waits
        // for a press.
        EXPECT_TRUE(game.GeneratorHandlerList()[1]->TimerStarted());
        EXPECT_FALSE(game.GeneratorHandlerList()[0]->TimerStarted());

        // 0.5 + 0.25 is exact in binary, so the timer can be compared with 0.75 directly.
        scene.RunFrame(0.25f);
        EXPECT_EQ(root.GetChild(1).name(), "Root");
        EXPECT_EQ(Find(persist.GameData, R::Root).TimerCurrent, 0.75f);
        EXPECT_EQ(game.GeneratorHandlersDict().Count(), expected.size());
        EXPECT_EQ(*game.GeneratorHandlersDict().Find(R::Oak), game.GeneratorHandlerList()[8]);

        // A load replaces the records: the handlers follow them, and those with
        // units replay the absence when the restore is announced.
        GameData loaded = NewState(ForestType::Burning);
        loaded.Resources.Set(R::Root, 4);
        // A modifier of 0 means no scaling, not no income: the 40 Water expected below are the
        // plain 10 jobs x 4 units.
        loaded.CurrentForest->IncomeModifier[R::Water] = 0.0f;
        Find(loaded, R::Root).IdleTime = 10.5f;
        // Pausing first stops the running timers, so the load meets them at rest.
        scene.SendApplicationPause(true);
        persist.GameData = loaded;
        PersistData::OnloadDataComplete.Invoke();
        // The handler must point at the record in the list now held by persist, not at the one
        // from before the load.
        EXPECT_EQ(game.GeneratorHandlerList()[1]->Generator(), &Find(persist.GameData, R::Root));
        EXPECT_EQ(persist.GameData.Resources[R::Water], 40.0); // the load's start replays 10 jobs of 4 units
        PersistData::OnApplicationRestore.Invoke();            // nothing left to replay
        EXPECT_EQ(persist.GameData.Resources[R::Water], 40.0);
        // A second start with no idle time left keeps the income of the first, so it can still be
        // shown.
        EXPECT_EQ(game.GeneratorHandlerList()[1]->IncomeFromIdle.Get(R::Water), 40.0);

        game.RemoveGeneratorHandlers();
        EXPECT_EQ(root.childCount(), 0u);
        EXPECT_TRUE(game.GeneratorHandlerList().empty());
        EXPECT_FALSE(PersistData::OnApplicationRestore.HasListeners());

        // A reset into another forest builds that forest's timers.
        persist.GameData = NewState(ForestType::Regular);
        // Nothing is built by changing the state alone; the old timers are removed first and the
        // new set is requested here.
        game.SetUpGenerators();
        EXPECT_EQ(game.GeneratorHandlerList().size(), 19u);
        EXPECT_EQ(game.GeneratorHandlersDict().Count(), 19u);
    }
}

// The game handler listens to loads from its injection, each timer to loads and
// returns from its own, all for as long as they live: disabling and enabling them
// adds nothing, and nothing outlives the scene.
TEST_F(GeneratorHandlerTest, TimersListenOnceForTheirLifeAndNothingOutlivesTheScene) {
    PersistData persist;
    persist.GameData = NewState(ForestType::Regular);
    {
        Installed boot(persist);
        Verdalune::Engine::Scene& scene = boot.scene;
        Verdalune::Engine::GameObject& installer = boot.root;
        GameHandler& game = boot.game;
        const std::size_t timers = game.GeneratorHandlerList().size();
        ASSERT_GT(timers, 0u);

        // Loads have one listener more than there are timers, the game handler itself; returns are
        // heard by the timers alone.
        const auto expectOnePerListener = [&](const char* when) {
            EXPECT_EQ(PersistData::OnloadDataComplete.ListenerCount(), timers + 1) << when;
            EXPECT_EQ(PersistData::OnApplicationRestore.ListenerCount(), timers) << when;
        };
        expectOnePerListener("before the first frame");
        scene.RunFrame(0.0f);
        expectOnePerListener("after the first frame");
        // Two rounds, so that a subscription added on each enabling, or only on a repeated one,
        // would raise the count.
        for (int round = 0; round < 2; ++round) {
            installer.SetActive(false);
            expectOnePerListener("while inactive");
            installer.SetActive(true);
            game.SetEnabled(false);
            game.SetEnabled(true);
            for (GeneratorHandler* h : game.GeneratorHandlerList()) {
                h->SetEnabled(false);
                h->SetEnabled(true);
            }
            scene.RunFrame(0.0f);
            expectOnePerListener("enabled again");
        }

        // The timers of a reset replace the old ones, and listen in their turn.
        game.RemoveGeneratorHandlers();
        // The one left is the game handler, which has to outlive its timers to hear later loads.
        EXPECT_EQ(PersistData::OnloadDataComplete.ListenerCount(), 1u);
        EXPECT_FALSE(PersistData::OnApplicationRestore.HasListeners());
        game.SetUpGenerators();
        expectOnePerListener("new timers");
        scene.RunFrame(0.0f);
        expectOnePerListener("after new timers' first frame");
    }
    // The scene has just been destroyed while persist still exists, so the listeners must have
    // gone with the scene.
    Verdalune::Testing::ExpectNoStaticListeners();
}
