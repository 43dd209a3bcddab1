/*
 * Moves tweens and sequences along with the frame. TweenManager::Tick adds the frame time to
 * running tweens through Goto, which finds the cycle and the place in it, calls Render and fires
 * the callbacks. A sequence is a tween whose Render sends its parts to their own times, so loops,
 * delays and events work alike on both levels. A callback may kill its own tween, so killed is
 * tested again before going on. Sequences must be put together before they begin, from tweens that
 * have not begun.
 */
#include "engine/core/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <cmath>
#include <numbers>

namespace Verdalune::Engine {

// Maps progress 0..1 to eased progress. The Back curves leave that range: InBack at 0.5 gives
// 0.338 - 0.425, about -0.09, so setters receive values a little beyond start or end.
float EaseValue(Ease ease, float t) {
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float c1 = 1.70158f;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    if (t <= 0.0f) t = 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * pi / 2.0f);
    case Ease::OutSine: return std::sin(t * pi / 2.0f);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    }
    return t;
}

TweenLink::TweenLink(Component& target) : scene(&target.scene()), key(&target) {}
TweenLink::TweenLink(GameObject& target) : scene(&target.scene()), key(&target) {}

// ---- one tween's clock ----

double TweenCore::FullDuration() const {
    // An endless tween has no end to clamp to. Otherwise a delay of 0.5 and 3 cycles of 2 s give
    // 6.5: the delay counts once, not per loop.
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + cycleDuration * loops;
}

// In a Yoyo the odd cycles run backwards: with a cycle of 2 s, cycle 1 starts at 2 and ends at 0.
double TweenCore::CycleStart(std::int64_t cycle) const {
    return loopType == LoopType::Yoyo && cycle % 2 == 1 ? cycleDuration : 0.0;
}
double TweenCore::CycleEnd(std::int64_t cycle) const {
    return loopType == LoopType::Yoyo && cycle % 2 == 1 ? 0.0 : cycleDuration;
}

// Moves the tween to time t, delay included. Forward with events on, it passes through the cycles
// between and fires their callbacks; otherwise it jumps there silently.
void TweenCore::Goto(double t, bool events) {
    if (killed) return;
    const double full = FullDuration();
    // Written as a negation so that NaN becomes 0 too.
    if (!(t >= 0.0)) t = 0.0;
    if (t > full) t = full;
    const bool forward = t >= elapsed;
    if (t < delay) {
        if (begun) Render(CycleStart(0), true);
        cycle_ = 0;
        elapsed = t;
        return;
    }
    // Which cycle and where in it; the exact end of a cycle belongs to that cycle.
    const double d = cycleDuration;
    const double u = t - delay;
    std::int64_t k = 0;
    double pos = d;
    if (d > 0.0) {
        // With d = 2 and u = 4 the floor gives cycle 2 at 0; the next test turns that into cycle 1
        // at 2, so the end value is shown before the following cycle starts.
        k = static_cast<std::int64_t>(std::floor(u / d));
        pos = u - static_cast<double>(k) * d;
        if (k > 0 && pos <= 0.0) {
            --k;
            pos = d;
        }
        if (loops > 0 && k >= loops) {
            k = loops - 1;
            pos = d;
        }
    } else if (loops > 0) {
        k = loops - 1;
    }
    const double target = loopType == LoopType::Yoyo && k % 2 == 1 ? d - pos : pos;
    const bool wasBegun = begun;
    begun = true;
    const bool lastCycle = loops > 0 && k == loops - 1;
    if (events && forward) {
        if (!wasBegun) {
            cycle_ = 0;
            cycleEnded_ = false;
            Render(CycleStart(0), true); // reads the start values
            if (killed) return;
        }
        // Finish every cycle passed on the way; cycles skipped wholesale would be overwritten anyway.
        constexpr std::int64_t MaxCyclesWalked = 64;
        // Going from cycle 0 to 2 shows the end of 0, the start and end of 1, then the start of 2,
        // with onStepComplete after each end. cycleEnded_ skips an end that an earlier move landed
        // on and reported.
        while (cycle_ < k) {
            if (!cycleEnded_) {
                Render(CycleEnd(cycle_), false);
                if (killed) return;
                if (onStepComplete) onStepComplete();
                if (killed) return;
            }
            // More than 64 cycles behind, it goes straight to cycle k: a move from 0 to 100
            // reports one finished cycle, not 100.
            cycle_ = k - cycle_ > MaxCyclesWalked ? k : cycle_ + 1;
            cycleEnded_ = false;
            Render(CycleStart(cycle_), true);
            if (killed) return;
        }
        Render(target, false);
        if (killed) return;
        if (pos >= d && !cycleEnded_ && !lastCycle) {
            cycleEnded_ = true;
            if (onStepComplete) onStepComplete();
            if (killed) return;
        }
    } else {
        cycle_ = k;
        cycleEnded_ = pos >= d;
        Render(target, true);
        if (killed) return;
    }
    // A tween of no length reaches its end on its first move, from elapsed 0.
    const bool reachedEnd = loops > 0 && t >= full && (elapsed < full || !wasBegun);
    elapsed = t;
    if (events && reachedEnd) {
        cycleEnded_ = true;
        // A part is not marked completed, as its sequence may rewind it and play it again.
        completed = !nested;
        if (onStepComplete) onStepComplete();
        if (killed) return;
        if (onComplete) onComplete();
    }
}

void TweenCore::Complete() {
    if (killed || completed || nested || loops < 0) return;
    Goto(FullDuration(), true);
    completed = true;
}

void TweenCore::Kill(bool complete) {
    if (killed) return;
    // Comes first because Goto does nothing on a killed tween. Complete refuses an endless tween
    // or a part, which is then simply killed where it stands.
    if (complete) Complete();
    killed = true;
}

void TweenCore::TargetGone(const void* key) {
    if (target == key) targetAlive = false;
    TargetGoneInside(key);
}

// ---- sequences ----

bool SequenceCore::CanChange() const { return !begun && !killed; }

// Parts stay sorted by start. upper_bound puts a new one after those with the same start, so going
// forward the one added later is rendered last and wins when both move the same thing.
void SequenceCore::Add(double start, std::shared_ptr<TweenCore> child) {
    if (child->loops < 0) child->loops = 1; // a part of a sequence must end
    Extend(start + child->FullDuration());
    auto at = std::upper_bound(children_.begin(), children_.end(), start,
                               [](double s, const Child& c) { return s < c.start; });
    children_.insert(at, Child{start, std::move(child)});
    lastStart = start;
}

void SequenceCore::AddCallback(double time, std::function<void()> callback) {
    Extend(time);
    auto at = std::upper_bound(callbacks_.begin(), callbacks_.end(), time,
                               [](double t, const Callback& c) { return t < c.time; });
    callbacks_.insert(at, Callback{time, std::move(callback)});
}

void SequenceCore::ShiftAll(double by) {
    for (Child& c : children_) c.start += by;
    for (Callback& c : callbacks_) c.time += by;
    cycleDuration += by;
    lastStart += by;
}

// Going back, parts are rendered last to first, so where several move the same thing the earliest
// has the final word.
void SequenceCore::RenderChildren(double position, bool jump, bool forward) {
    auto renderOne = [&](Child& c) {
        const double local = position - c.start;
        if (local < 0.0) {
            // Rewound once when the sequence goes back before it (a loop restarting); rewinding
            // it again on every frame would undo the parts before it that move the same thing.
            if (c.core->begun && c.core->elapsed > 0.0) c.core->Goto(0.0, false);
            return;
        }
        // A 1 s part starting at 2 gets 0.5 at position 2.5 and 1 at position 4. Finished parts
        // are thus sent to their end again, and later parts overwrite them.
        const double to = std::min(local, c.core->FullDuration());
        c.core->Goto(to, !jump && to >= c.core->elapsed);
    };
    // Copies: a callback of a part may not change the list, but keep the parts alive.
    if (forward) {
        for (std::size_t i = 0; i < children_.size() && !killed; ++i) {
            auto keep = children_[i].core;
            renderOne(children_[i]);
        }
    } else {
        for (std::size_t i = children_.size(); i-- > 0 && !killed;) {
            auto keep = children_[i].core;
            renderOne(children_[i]);
        }
    }
}

void SequenceCore::Render(double position, bool jump) {
    if (jump) {
        RenderChildren(position, true, position >= lastPosition_);
        // At the start this becomes -1, so a callback at time 0 counts as not yet passed; with 0
        // the test against lastPosition_ would skip it.
        lastPosition_ = position <= 0.0 ? -1.0 : position;
        return;
    }
    // On the way back, as in a Yoyo, parts move without events and the sequence's own callbacks do
    // not run.
    if (position < lastPosition_) {
        RenderChildren(position, false, false);
        lastPosition_ = position;
        return;
    }
    // Forward: stop at each callback on the way, in time order.
    for (std::size_t i = 0; i < callbacks_.size(); ++i) {
        const double at = callbacks_[i].time;
        // Going from 1.0 to 2.0, a callback at 1.0 has been passed already, and one at 1.5 runs
        // now, once the parts are brought to 1.5.
        if (at <= lastPosition_ || at > position) continue;
        RenderChildren(at, false, true);
        if (killed) return;
        lastPosition_ = at;
        auto fn = callbacks_[i].fn;
        if (fn) fn();
        if (killed) return;
    }
    RenderChildren(position, false, true);
    lastPosition_ = position;
}

void SequenceCore::TargetGoneInside(const void* key) {
    for (Child& c : children_) c.core->TargetGone(key);
}

// ---- handles ----

Tween::Tween(const Sequence& sequence) : TweenControls(sequence.Core()) {}

// Marks the tween as nested, which makes TweenManager skip it and drop it from its list; from then
// on the sequence keeps it alive and moves it.
bool Sequence::Adopt(const Tween& tween) {
    const auto& child = tween.Core();
    if (!seq_ || !child) return false;
    if (!seq_->CanChange()) {
        Log::Warning("A sequence cannot change once it has begun");
        return false;
    }
    if (child.get() == seq_.get() || child->nested || child->begun || child->killed) {
        Log::Warning("Only a fresh tween can join a sequence");
        return false;
    }
    child->nested = true;
    return true;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (Adopt(tween)) seq_->Add(seq_->CycleDuration(), tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // lastStart is where the part added last begins: with A of 1 s and then B appended, a joined C
    // starts at 1 together with B.
    if (Adopt(tween)) seq_->Add(seq_->lastStart, tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (Adopt(tween)) seq_->Add(atSeconds > 0.0f ? atSeconds : 0.0, tween.Core());
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (!Adopt(tween)) return *this;
    seq_->ShiftAll(tween.Core()->FullDuration());
    seq_->Add(0.0, tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (seq_ && seq_->CanChange() && seconds > 0.0f) seq_->Extend(seq_->CycleDuration() + seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (seq_ && seq_->CanChange() && seconds > 0.0f) seq_->ShiftAll(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (seq_ && seq_->CanChange()) seq_->AddCallback(seq_->CycleDuration(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (seq_ && seq_->CanChange()) seq_->AddCallback(atSeconds > 0.0f ? atSeconds : 0.0, std::move(fn));
    return *this;
}

// ---- the scene's tweens ----

void TweenManager::Add(std::shared_ptr<TweenCore> core) {
    core->createdFrame = frame_;
    active_.push_back(std::move(core));
}

void TweenManager::Tick(float dt) {
    // Tweens added by callbacks lie beyond n and wait. The list may move as it grows, so each
    // tween is held by its own pointer while it runs.
    const std::size_t n = active_.size();
    ++ticking_;
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenCore> t = active_[i];
        if (t->killed || t->completed || t->nested || !t->playing) continue;
        if (t->createdFrame >= frame_) continue; // made during this frame
        t->Goto(t->elapsed + dt, true);
    }
    --ticking_;
    // Only the outermost Tick erases, or the indices of one still looping would shift. Nested
    // tweens can go because their sequence holds them.
    if (ticking_ == 0)
        std::erase_if(active_, [](const auto& t) { return t->killed || t->completed || t->nested; });
}

int TweenManager::KillTarget(const void* target, bool complete) {
    int killed = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        TweenCore& seen = *active_[i];
        if (seen.killed || seen.completed || seen.nested) continue;
        if (seen.target != target) {
            // A sequence keyed to something else may hold parts that move this target, so they are
            // told it is gone while the sequence itself goes on.
            seen.TargetGone(target);
            continue;
        }
        // Held while it ends: its callbacks may add tweens (moving the list) or clear them.
        std::shared_ptr<TweenCore> t = active_[i];
        if (!complete) t->targetAlive = false;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

// No callbacks run. A Tick in progress still indexes the list, so it is left in place then; that
// Tick skips the killed tweens and erases them at its end.
void TweenManager::Clear() {
    for (auto& t : active_) t->killed = true;
    if (ticking_ == 0) active_.clear();
}

std::size_t TweenManager::Count() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [](const auto& t) {
        return !t->killed && !t->completed && !t->nested;
    }));
}

// ---- making tweens ----

namespace Tweens {

// The start value is not read here but at the tween's first Render, after its delay.
template <class T>
Tween To(TweenLink link, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    auto core = std::make_shared<Tweener<T>>(std::move(get), std::move(set), end, duration);
    core->target = link.key;
    link.scene->Tweens().Add(core);
    return Tween(core);
}
template Tween To<float>(TweenLink, std::function<float()>, std::function<void(float)>, float, float);
template Tween To<Vector2>(TweenLink, std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween To<Color>(TweenLink, std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Float(TweenLink link, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return To<float>(link, std::move(get), std::move(set), end, duration);
}

Tween ColorTo(TweenLink link, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return To<Color>(link, std::move(get), std::move(set), end, duration);
}

Tween Fade(TweenLink link, std::function<Color()> get, std::function<void(Color)> set, float endAlpha, float duration) {
    // The colour is asked for again at each step, so changes made to its other channels during the
    // fade survive.
    return To<float>(
        link, [get] { return get().a; },
        [get, set](float a) {
            Color c = get();
            c.a = a;
            set(c);
        },
        endAlpha, duration);
}

// The lambdas hold a bare pointer, so they rely on the link: the scene kills tweens keyed to a
// transform before freeing it.
Tween Scale(Transform& transform, Vector2 end, float duration) {
    Transform* t = &transform;
    return To<Vector2>(transform, [t] { return t->LocalScale(); }, [t](Vector2 v) { t->SetLocalScale(v); }, end, duration);
}

Tween Scale(Transform& transform, float end, float duration) { return Scale(transform, Vector2{end, end}, duration); }

Tween Move(Transform& transform, Vector2 endWorld, float duration) {
    Transform* t = &transform;
    return To<Vector2>(transform, [t] { return t->Position(); }, [t](Vector2 v) { t->SetPosition(v); }, endWorld, duration);
}

Tween LocalMove(Transform& transform, Vector2 end, float duration) {
    Transform* t = &transform;
    return To<Vector2>(transform, [t] { return t->LocalPosition(); }, [t](Vector2 v) { t->SetLocalPosition(v); }, end,
                       duration);
}

// Reads y again at each step, so it can run together with MoveY on the same transform.
Tween MoveX(Transform& transform, float endX, float duration) {
    Transform* t = &transform;
    return To<float>(
        transform, [t] { return t->Position().x; }, [t](float x) { t->SetPosition({x, t->Position().y}); }, endX, duration);
}

Tween MoveY(Transform& transform, float endY, float duration) {
    Transform* t = &transform;
    return To<float>(
        transform, [t] { return t->Position().y; }, [t](float y) { t->SetPosition({t->Position().x, y}); }, endY, duration);
}

Sequence NewSequence(TweenLink link) {
    auto core = std::make_shared<SequenceCore>();
    core->target = link.key;
    link.scene->Tweens().Add(core);
    return Sequence(core);
}

// With a delay of 0 or less no interval is added and the callback sits at time 0; it then runs at
// the sequence's first move, in the next frame at the earliest.
Tween DelayedCall(TweenLink link, float delay, std::function<void()> fn) {
    Sequence s = NewSequence(link);
    s.AppendInterval(delay).AppendCallback(std::move(fn));
    return s;
}

int Kill(TweenLink target, bool complete) { return target.scene->Tweens().KillTarget(target.key, complete); }

} // namespace Tweens

} // namespace Verdalune::Engine
