/*
 * Starts coroutines on components and steps a scene frame by frame to check when they resume and
 * when they end. A routine runs at once up to its first wait, then stays in the scene's list of
 * routines until a frame satisfies that wait. Traces show what happened: frame numbers pushed to a
 * vector, flags or counters changed on resuming, and a guard local that reports the teardown of
 * the coroutine's frame. Stopping a routine, deactivating or destroying its object, and an
 * exception must each end it and take it off the list.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace Verdalune::Engine;

namespace {

// Sets a flag when the routine's frame is torn down.
struct FrameGuard {
    // Written by the destructor, so the target must outlive the coroutine frame. It is set both
    // when a routine finishes and when it is destroyed while suspended.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

class Runner : public Component {
public:
    std::vector<std::int64_t> steps;
    bool ready = false;
    bool frameDestroyed = false;

    Routine Steps() {
        FrameGuard guard{&frameDestroyed};
        steps.push_back(scene().FrameCount());
        co_await NextFrame{};
        steps.push_back(scene().FrameCount());
        co_await WaitSeconds{0.25f};
        steps.push_back(scene().FrameCount());
        co_await WaitUntil{[this] { return ready; }};
        steps.push_back(scene().FrameCount());
    }
    // Never finishes by itself, so a set frameDestroyed shows that something else ended it.
    Routine Forever() {
        FrameGuard guard{&frameDestroyed};
        while (true) {
            steps.push_back(scene().FrameCount());
            co_await NextFrame{};
        }
    }
    Routine DestroysItself() {
        co_await NextFrame{};
        DestroyImmediate(gameObject());
        steps.push_back(-1); // still safe to touch: the object goes at the end of the frame
    }
    // Throws only after a wait, so the exception rises while the scene resumes the routine and not
    // inside StartRoutine.
    Routine Fails() {
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // The order of these members matters: object is made from scene and runner from object, and
    // members are initialised in order of declaration.
    Scene scene;
    GameObject& object = scene.CreateObject("runner");
    Runner& runner = object.AddComponent<Runner>();
};

TEST_F(RoutineTest, WaitsResumeAfterTheUpdatesOfTheRightFrame) {
    runner.StartRoutine(runner.Steps());
    EXPECT_EQ(runner.steps, (std::vector<std::int64_t>{0})); // runs at once up to its first wait
    for (int i = 0; i < 5; ++i) scene.RunFrame(0.1f);
    // The 0.25 s wait began in frame 1: frames 2, 3, 4 bring 0.3 s.
    EXPECT_EQ(runner.steps, (std::vector<std::int64_t>{0, 1, 4}));
    // Frame 5 found the condition false; set now, it is met in frame 6.
    runner.ready = true;
    scene.RunFrame(0.1f);
    EXPECT_EQ(runner.steps, (std::vector<std::int64_t>{0, 1, 4, 6}));
    EXPECT_TRUE(runner.frameDestroyed);
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST_F(RoutineTest, SixtyFrameStepsMakeOneSecond) {
    bool resumed = false;
    struct Waiter : Component {
        // A reference parameter is not copied into the coroutine frame, so the flag must live
        // until the routine ends.
        Routine Wait(bool& flag) {
            co_await WaitSeconds{1.0f};
            flag = true;
        }
    };
    auto& w = object.AddComponent<Waiter>();
    w.StartRoutine(w.Wait(resumed));
    // Sixty float steps of 1/60 need not add up to exactly 1, yet the wait must be over by the
    // sixtieth frame.
    for (int i = 0; i < 60; ++i) scene.RunFrame(1 / 60.f);
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, InactiveObjectRefusesAndDeactivationStops) {
    object.SetActive(false);
    {
        LogCapture log;
        // Calling Forever() only creates the coroutine; its body begins in StartRoutine. That
        // refuses here, so no step is recorded and no guard is made.
        EXPECT_FALSE(runner.StartRoutine(runner.Forever()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
    }
    EXPECT_TRUE(runner.steps.empty());

    object.SetActive(true);
    runner.StartRoutine(runner.Forever());
    runner.SetEnabled(false); // switching the component off alone keeps it running
    scene.RunFrame(0.1f);
    EXPECT_EQ(runner.steps.size(), 2u);
    // Ends the routine right away, without a frame in between. Activating the object again does
    // not revive it, so the count stays at 2: one step at the start and one from the single frame.
    object.SetActive(false);
    EXPECT_TRUE(runner.frameDestroyed);
    object.SetActive(true);
    scene.RunFrame(0.1f);
    EXPECT_EQ(runner.steps.size(), 2u);
}

TEST_F(RoutineTest, StopAndDestroyEndRoutines) {
    RoutineHandle h = runner.StartRoutine(runner.Forever());
    runner.StopRoutine(h);
    EXPECT_TRUE(runner.frameDestroyed);
    runner.frameDestroyed = false;
    runner.StartRoutine(runner.Forever());
    runner.StartRoutine(runner.Steps());
    EXPECT_EQ(scene.Routines().CountFor(&runner), 2u);
    runner.StopAllRoutines();
    EXPECT_EQ(scene.Routines().Count(), 0u);

    // Lives outside the component, so it can still be read once holder is gone.
    bool frameGone = false;
    struct Holder : Component {
        Routine Hold(bool& gone) {
            FrameGuard guard{&gone};
            // Never true, so only the destruction of the owner can tear this frame down.
            co_await WaitUntil{[] { return false; }};
        }
    };
    GameObject& other = scene.CreateObject("other");
    auto& holder = other.AddComponent<Holder>();
    holder.StartRoutine(holder.Hold(frameGone));
    Component::Destroy(other);
    scene.RunFrame(0.1f);
    EXPECT_TRUE(frameGone);
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnObject) {
    // The runner reference dangles after the frame, so the outcome is read through this one, which
    // turns false when its object goes.
    ObjectRef<Runner> ref(runner);
    runner.StartRoutine(runner.DestroysItself());
    scene.RunFrame(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.rootCount(), 0u);
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndEnds) {
    runner.StartRoutine(runner.Fails());
    LogCapture log;
    scene.RunFrame(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "routine broke"));
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

// A condition with several captures (stored on the heap by std::function) that
// ends its own routine: by stopping it, destroying its owner or deactivating it.
TEST_F(RoutineTest, ConditionMayEndItsOwnRoutine) {
    struct Waiter : Component {
        Routine Wait(bool& armed, std::function<void()>& end, int& resumed) {
            co_await WaitUntil{[&armed, &end] {
                // end() may drop the routine that holds this closure, and the return reads armed
                // through a capture, so the closure must stay alive until the call is over. It
                // then returns true, yet the ended routine must not resume.
                if (armed) end();
                return armed;
            }};
            ++resumed;
        }
    };
    enum class How { Stop, Destroy, Deactivate, Outside };
    for (How how : {How::Stop, How::Destroy, How::Deactivate, How::Outside}) {
        SCOPED_TRACE(static_cast<int>(how));
        Scene local;
        GameObject& o = local.CreateObject("waiter");
        auto& w = o.AddComponent<Waiter>();
        bool armed = false;
        int resumed = 0;
        // Captured by reference in end, because the handle exists only once StartRoutine has
        // returned. armed is still false until then, so end cannot run with an empty handle.
        RoutineHandle h;
        std::function<void()> end = [&] {
            if (how == How::Stop) w.StopRoutine(h);
            if (how == How::Destroy) Component::DestroyImmediate(o);
            if (how == How::Deactivate) o.SetActive(false);
        };
        h = w.StartRoutine(w.Wait(armed, end, resumed));
        local.RunFrame(0.1f);
        if (how == How::Outside) {
            // armed stays false in this case, so end is not called and the stop happens between
            // frames.
            w.StopRoutine(h); // stopped while waiting, from outside
        } else {
            armed = true;
        }
        local.RunFrame(0.1f);
        // A second frame would show a routine that was left in the list and resumed late.
        local.RunFrame(0.1f);
        EXPECT_EQ(resumed, 0);
        EXPECT_EQ(local.Routines().Count(), 0u);
    }
}

} // namespace
