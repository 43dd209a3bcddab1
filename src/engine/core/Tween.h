#pragma once
// Tweens: values driven over time by an easing curve, and sequences of them.
// Every tween is linked to a target (a component or an object) and dies with it.
// Tweens advance after the frame's routines; one made during a frame starts moving
// on the next. A tween reads its start value when it first moves (inside a
// sequence: when the sequence reaches it), so chained moves start where the last ended.
//
//   auto fade = Tweens::Float(*this, [this] { return alpha; }, [this](float a) { alpha = a; }, 0.0f, 0.5f)
//                   .SetEase(Ease::OutSine);
//   Tweens::NewSequence(*this).Append(fade).AppendInterval(1.0f).AppendCallback([this] { Close(); });

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace Verdalune::Engine {

class Component;
class GameObject;
class Scene;
class Transform;

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
};
float EaseValue(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// What a tween belongs to: its scene runs it, its end ends the tween.
struct TweenLink {
    TweenLink(Component& target);
    TweenLink(GameObject& target);
    Scene* scene;
    const void* key;
};

class TweenCore {
public:
    virtual ~TweenCore() = default;

    double CycleDuration() const { return cycleDuration; }
    double FullDuration() const;
    // Moves to a local time (delay included), rendering what lies between;
    // events (callbacks, step and completion) fire when moving forward.
    void Goto(double t, bool events);
    void Complete();
    void Kill(bool complete);
    void TargetGone(const void* key);

    const void* target = nullptr;
    bool targetAlive = true;
    float delay = 0.0f;
    int loops = 1; // -1: without end
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    std::function<void()> onStepComplete;
    bool killed = false;
    bool completed = false;
    bool nested = false;
    bool playing = true;
    bool begun = false;
    std::int64_t createdFrame = 0;
    double elapsed = 0.0;

protected:
    virtual void Render(double position, bool jump) = 0;
    virtual void TargetGoneInside(const void* key) { (void)key; }
    double cycleDuration = 0.0;

private:
    double CycleStart(std::int64_t cycle) const;
    double CycleEnd(std::int64_t cycle) const;
    std::int64_t cycle_ = 0;
    bool cycleEnded_ = false; // the step event of cycle_ has fired
};

template <class T>
class Tweener final : public TweenCore {
public:
    Tweener(std::function<T()> get, std::function<void(T)> set, T end, float duration)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {
        cycleDuration = duration > 0.0f ? duration : 0.0;
    }

protected:
    void Render(double position, bool) override {
        if (!targetAlive) return;
        if (!captured_) {
            start_ = get_();
            captured_ = true;
        }
        const float f = cycleDuration > 0.0 ? static_cast<float>(position / cycleDuration) : 1.0f;
        set_(Lerp(start_, end_, EaseValue(ease, f)));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
    bool captured_ = false;
};

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }
    bool CanChange() const;
    void Add(double start, std::shared_ptr<TweenCore> child);
    void AddCallback(double time, std::function<void()> callback);
    void Extend(double to) { cycleDuration = std::max(cycleDuration, to); }
    void ShiftAll(double by);
    double lastStart = 0.0;

protected:
    void Render(double position, bool jump) override;
    void TargetGoneInside(const void* key) override;

private:
    struct Child {
        double start;
        std::shared_ptr<TweenCore> core;
    };
    struct Callback {
        double time;
        std::function<void()> fn;
    };
    void RenderChildren(double position, bool jump, bool forward);
    std::vector<Child> children_;
    std::vector<Callback> callbacks_;
    double lastPosition_ = -1.0; // before the start
};

// Control of a tween or sequence; all calls are harmless once it has ended.
template <class Self>
class TweenControls {
public:
    Self& SetEase(Ease e) { if (core_) core_->ease = e; return Me(); }
    Self& SetDelay(float seconds) { if (Changeable()) core_->delay = seconds > 0.0f ? seconds : 0.0f; return Me(); }
    // loops: how many times to play (-1: without end); Yoyo plays every second time backwards.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (Changeable()) {
            core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            core_->loopType = type;
        }
        return Me();
    }
    Self& OnComplete(std::function<void()> fn) { if (core_) core_->onComplete = std::move(fn); return Me(); }
    Self& OnStepComplete(std::function<void()> fn) { if (core_) core_->onStepComplete = std::move(fn); return Me(); }

    // Ends the tween; with complete, first sends it to its end (firing its callbacks).
    void Kill(bool complete = false) { if (core_) core_->Kill(complete); }
    // Sends it to its end and ends it; does nothing to a tween that loops without end.
    void Complete() { if (core_) core_->Complete(); }
    void Pause() { if (core_) core_->playing = false; }
    void Play() { if (core_) core_->playing = true; }

    bool IsActive() const { return core_ && !core_->killed && !core_->completed; }
    bool IsPlaying() const { return IsActive() && core_->playing; }
    float Duration(bool includeLoops = true) const {
        if (!core_) return 0.0f;
        return static_cast<float>(includeLoops ? core_->FullDuration() : core_->CycleDuration());
    }
    float Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0.0f; }

    const std::shared_ptr<TweenCore>& Core() const { return core_; }

protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
    bool Changeable() const { return core_ && !core_->begun && !core_->killed; }
    Self& Me() { return static_cast<Self&>(*this); }
    std::shared_ptr<TweenCore> core_;
};

class Sequence;

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : TweenControls(std::move(core)) {}
    Tween(const Sequence& sequence);
};

class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core) : TweenControls(core), seq_(std::move(core)) {}

    Sequence& Append(const Tween& tween);             // after everything so far
    Sequence& Join(const Tween& tween);               // with the last appended or inserted
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Prepend(const Tween& tween);            // before everything, pushing it back
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    bool Adopt(const Tween& tween);
    std::shared_ptr<SequenceCore> seq_;
};

// Runs the tweens of one scene. Scene owns one.
class TweenManager {
public:
    explicit TweenManager(const std::int64_t& frameCounter) : frame_(frameCounter) {}
    void Add(std::shared_ptr<TweenCore> core);
    void Tick(float dt);
    // Ends the tweens linked to a target (and stops the parts of sequences that touch it).
    int KillTarget(const void* target, bool complete);
    void Clear();
    std::size_t Count() const; // tweens still running, sequences counted once

private:
    const std::int64_t& frame_;
    std::vector<std::shared_ptr<TweenCore>> active_;
    int ticking_ = 0;
};

namespace Tweens {

template <class T>
Tween To(TweenLink link, std::function<T()> get, std::function<void(T)> set, T end, float duration);
extern template Tween To<float>(TweenLink, std::function<float()>, std::function<void(float)>, float, float);
extern template Tween To<Vector2>(TweenLink, std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
extern template Tween To<Color>(TweenLink, std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Float(TweenLink link, std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween ColorTo(TweenLink link, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
// Only the alpha of a colour property.
Tween Fade(TweenLink link, std::function<Color()> get, std::function<void(Color)> set, float endAlpha, float duration);
Tween Scale(Transform& transform, Vector2 end, float duration);
Tween Scale(Transform& transform, float end, float duration);
Tween Move(Transform& transform, Vector2 endWorld, float duration);
Tween LocalMove(Transform& transform, Vector2 end, float duration);
// One axis of the world position; the other axis is left to whoever moves it.
Tween MoveX(Transform& transform, float endX, float duration);
Tween MoveY(Transform& transform, float endY, float duration);
Sequence NewSequence(TweenLink link);
// Calls fn after a delay (of frame time), unless the target is gone first.
Tween DelayedCall(TweenLink link, float delay, std::function<void()> fn);
// Ends every tween linked to the target; returns how many.
int Kill(TweenLink target, bool complete = false);

} // namespace Tweens

} // namespace Verdalune::Engine
