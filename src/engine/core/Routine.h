#pragma once
// Routines: C++20 coroutines that wait and resume on the main thread, after the
// frame's Updates. Write a member function returning Routine and start it with
// Component::StartRoutine:
//
//   Routine Blink() {
//       while (true) {
//           co_await WaitSeconds{1.5f};   // at least 1.5 s of frame time later
//           co_await NextFrame{};         // the next frame
//           co_await WaitUntil{[this] { return ready; }};
//       }
//   }
//
// A wait begun in frame N counts frame time from frame N+1 on; WaitUntil goes on at
// once when its condition already holds.

#include "engine/core/Component.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Verdalune::Engine {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds, Until };
        RoutineScheduler* scheduler = nullptr;
        Wait wait = Wait::None;
        std::int64_t waitFrame = 0;
        double elapsed = 0.0;
        float seconds = 0.0f;
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Waits at least this many seconds of frame time (never less than one frame).
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame (checked after the Updates) where the condition holds.
// Trivially destructible on purpose: GCC 12 destroys a co_await operand's
// temporaries twice (a bitwise copy of them too), so the condition lives on the
// heap and is handed to the routine when awaited; an awaiter never awaited leaks it.
// Capture what the condition needs by pointer or reference, or name the lambda
// before co_await, so the operand holds no owning temporaries.
class WaitUntil {
public:
    template <class F>
        requires std::is_invocable_r_v<bool, F&>
    WaitUntil(F&& condition) : condition_(new std::function<bool()>(std::forward<F>(condition))) {}
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;

    bool await_ready();
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    std::function<bool()>* condition_;
};

// Runs the routines of one scene. Scene owns one; components use it through StartRoutine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const std::int64_t& frameCounter) : frame_(frameCounter) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void Clear();
    void Tick(float dt);

    std::int64_t CurrentFrame() const { return frame_; }
    std::size_t Count() const;                         // routines not yet finished or stopped
    std::size_t CountFor(const Component* owner) const;

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };
    void Resume(std::size_t index);
    void Compact();

    const std::int64_t& frame_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int ticking_ = 0;
};

} // namespace Verdalune::Engine
