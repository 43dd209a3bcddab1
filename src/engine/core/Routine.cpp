/*
 * Runs coroutines on behalf of components, resuming each one when its wait is over. Awaiting one
 * of the wait types records the kind of wait in the coroutine's promise; Tick reads it there and
 * calls Resume once it is met. Entries are addressed by index and removed only when ticking_ is
 * zero, because a running routine may start or stop others. A routine that is stopped while it
 * runs is only marked, and its frame is destroyed once control is back in the scheduler.
 */
#include "engine/core/Routine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Engine {

namespace {
// Frame times are floats: sixty steps of 1/60 must make a second.
constexpr double WaitTolerance = 1e-6;

// The frame is noted so that Tick can skip a wait begun in the same frame.
void BeginWait(Routine::Handle h, Routine::promise_type::Wait kind) {
    auto& p = h.promise();
    p.wait = kind;
    p.waitFrame = p.scheduler ? p.scheduler->CurrentFrame() : 0;
    p.elapsed = 0.0;
}
} // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
    BeginWait(h, Routine::promise_type::Wait::Seconds);
    // A NaN or infinite time would never compare as reached, so it becomes zero and the wait ends
    // at the next frame's check.
    h.promise().seconds = std::isfinite(seconds) ? seconds : 0.0f;
}

void NextFrame::await_suspend(Routine::Handle h) const { BeginWait(h, Routine::promise_type::Wait::Frame); }

// condition_ is a raw owning pointer. If the condition holds or throws, it is freed here;
// otherwise ownership passes on to await_suspend, which moves the function into the promise.
bool WaitUntil::await_ready() {
    std::unique_ptr<std::function<bool()>> owned(condition_);
    const bool ready = (*owned)();
    if (!ready) owned.release(); // kept for await_suspend
    return ready;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    std::unique_ptr<std::function<bool()>> owned(condition_);
    BeginWait(h, Routine::promise_type::Wait::Until);
    h.promise().until = std::move(*owned);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

// The routine runs up to its first wait before this returns, so the handle may name one that has
// already finished. Release hands the frame over, hence the explicit destroy when the start is
// refused.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    GameObject& object = owner.gameObject();
    if (!object.activeInHierarchy() || object.IsDestroyPending() || owner.IsDestroyPending()) {
        Log::Warning("Routine not started: object '" + object.name() + "' is inactive");
        h.destroy();
        return {};
    }
    // Needed before the first resume, as BeginWait takes the current frame from the scheduler.
    h.promise().scheduler = this;
    const std::uint64_t id = nextId_++;
    entries_.push_back(Entry{id, &owner, h});
    Resume(entries_.size() - 1);
    if (ticking_ == 0) Compact();
    return RoutineHandle{id};
}

// Runs one routine up to its next wait. Its object counts as busy meanwhile, so an
// immediate destroy of it from inside the routine waits for the end of the frame.
void RoutineScheduler::Resume(std::size_t index) {
    // Copies, not a reference to the entry: the routine may start another, and the push_back can
    // reallocate entries_. The entry is looked up again afterwards, its index still valid because
    // a raised ticking_ holds off Compact.
    Routine::Handle h = entries_[index].handle;
    Component* owner = entries_[index].owner;
    GameObject& object = owner->gameObject();
    entries_[index].running = true;
    ++ticking_;
    ++object.busy_;
    h.resume();
    --object.busy_;
    --ticking_;
    Entry& e = entries_[index];
    e.running = false;
    if (h.done()) {
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                Log::Exception("Routine on '" + object.name() + "' failed: " + ex.what());
            } catch (...) {
                Log::Exception("Routine on '" + object.name() + "' failed");
            }
        }
        e.stopped = true;
    }
    // Reached both by a routine that finished and by one stopped during its own run, which Stop
    // could only mark.
    if (e.stopped && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (Entry& e : entries_) {
        if (e.id != handle.id || e.stopped) continue;
        e.stopped = true;
        // Destroying a coroutine frame while it executes is undefined behaviour, so a running one
        // is left to Resume or Tick.
        if (!e.running) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (ticking_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    bool any = false;
    for (Entry& e : entries_) {
        if (e.owner != owner || e.stopped) continue;
        any = true;
        e.stopped = true;
        if (!e.running) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (any && ticking_ == 0) Compact();
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries_) {
        e.stopped = true;
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (ticking_ == 0) Compact();
}

void RoutineScheduler::Tick(float dt) {
    using Wait = Routine::promise_type::Wait;
    const std::int64_t frame = frame_;
    // Routines started during this pass lie beyond n. They have already run to their first wait
    // inside Start.
    const std::size_t n = entries_.size();
    ++ticking_;
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].stopped || entries_[i].running) continue;
        auto& p = entries_[i].handle.promise();
        // A wait begun in frame 10 is first checked in frame 11. With steps of 0.25, a wait of 0.5
        // seconds then has 0.25 in frame 11 and is over in frame 12.
        if (frame <= p.waitFrame) continue;
        bool ready = false;
        switch (p.wait) {
        case Wait::None:
        case Wait::Frame: ready = true; break;
        case Wait::Seconds:
            p.elapsed += dt;
            ready = p.elapsed + WaitTolerance >= p.seconds;
            break;
        case Wait::Until:
            // The condition may stop this very routine (or destroy or deactivate its
            // owner): it counts as running meanwhile, so its frame outlives the call.
            entries_[i].running = true;
            try {
                ready = p.until();
            } catch (const std::exception& ex) {
                Log::Exception("Routine condition on '" + entries_[i].owner->gameObject().name() + "' failed: " + ex.what());
                entries_[i].stopped = true;
            }
            entries_[i].running = false;
            if (entries_[i].stopped) {
                entries_[i].handle.destroy();
                entries_[i].handle = {};
                continue;
            }
            break;
        }
        if (ready) {
            // Cleared before resuming, because the routine may set a new condition in the same
            // run, or end and take its promise with it.
            p.until = nullptr;
            Resume(i);
        }
    }
    --ticking_;
    if (ticking_ == 0) Compact();
}

// Erasing shifts the indexes that Tick and Resume hold, so callers first check that ticking_ is
// zero.
void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running && !e.handle; });
}

// Stopped entries can linger until the next Compact, so they are left out of the count.
std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

std::size_t RoutineScheduler::CountFor(const Component* owner) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [owner](const Entry& e) { return !e.stopped && e.owner == owner; }));
}

RoutineHandle Component::StartRoutine(Routine routine) { return scene().Routines().Start(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { scene().Routines().Stop(handle); }
void Component::StopAllRoutines() { scene().Routines().StopAll(this); }

} // namespace Verdalune::Engine
