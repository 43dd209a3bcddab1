#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Verdalune::Engine;

namespace {

using Log = std::vector<std::string>;

struct Probe {
    Log* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
};

// Subscribes a listener that logs `name`.
Subscription Logging(Event<>& e, Log& log, std::string name) {
    return e.Subscribe([&log, name = std::move(name)] { log.push_back(name); });
}

} // namespace

TEST(Event, CallsListenersInSubscriptionOrderAndUnsubscribesByIdentity) {
    Log log;
    Probe a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    EXPECT_FALSE(e.HasListeners());
    Subscription aValue = e.Subscribe(&a, &Probe::OnValue);
    const Subscription bValue = e.Subscribe(&b, &Probe::OnValue);
    const Subscription aOther = e.Subscribe(&a, &Probe::Other);
    e.Invoke(1);
    e.Unsubscribe(&a, &Probe::OnValue); // only that pair goes
    e.Unsubscribe(&a, &Probe::OnValue); // nothing left to match
    e.Invoke(2);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "a-other:1", "b:2", "a-other:2"}));
    EXPECT_EQ(e.ListenerCount(), 2u);

    // The handle of a listener removed by identity is harmless afterwards.
    EXPECT_FALSE(aValue);
    EXPECT_TRUE(bValue);
    const Subscription again = e.Subscribe(&a, &Probe::OnValue);
    aValue.Reset();
    EXPECT_EQ(e.ListenerCount(), 3u);
    EXPECT_TRUE(again);
}

TEST(Event, IdentityRemovalTakesTheMostRecentOfTwinSubscriptions) {
    Log log;
    Probe a{&log, "a"};
    Event<int> e;
    const Subscription first = e.Subscribe(&a, &Probe::OnValue);
    const Subscription second = e.Subscribe(&a, &Probe::OnValue);
    e.Invoke(7);
    EXPECT_EQ(log.size(), 2u);
    e.Unsubscribe(&a, &Probe::OnValue);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    e.Unsubscribe(&a, &Probe::OnValue);
    EXPECT_FALSE(first);
    EXPECT_FALSE(e.HasListeners());
}

TEST(Event, AHandleEndsItsSubscriptionWhenResetOrDestroyed) {
    Event<> e;
    Log log;
    {
        const Subscription scoped = Logging(e, log, "scoped");
        e.Invoke();
    }
    e.Invoke();
    EXPECT_EQ(log, (Log{"scoped"}));
    EXPECT_FALSE(e.HasListeners());

    Subscription s = Logging(e, log, "s");
    EXPECT_TRUE(s);
    s.Reset();
    s.Reset();
    EXPECT_FALSE(s);
    EXPECT_FALSE(e.HasListeners());
    Subscription().Reset(); // an empty handle does nothing

    // Moving carries the subscription; the source is left empty.
    Subscription moved = Logging(e, log, "moved");
    Subscription target(std::move(moved));
    EXPECT_FALSE(moved);
    moved.Reset();
    EXPECT_EQ(e.ListenerCount(), 1u);
    // Assigning over a live handle ends what it held.
    target = Logging(e, log, "replacement");
    EXPECT_EQ(e.ListenerCount(), 1u);
    log.clear();
    e.Invoke();
    EXPECT_EQ(log, (Log{"replacement"}));
    Subscription& alias = target;
    target = std::move(alias); // self-assignment keeps it
    EXPECT_TRUE(target);
}

TEST(Event, HandlesOutliveTheirEvent) {
    auto e = std::make_unique<Event<int>>();
    int heard = 0;
    Subscription kept = e->Subscribe([&heard](int v) { heard += v; });
    Subscription other = e->Subscribe([&heard](int v) { heard -= v; });
    e->Invoke(3);
    EXPECT_EQ(heard, 0);
    e.reset();
    EXPECT_FALSE(kept);
    kept.Reset();
    Subscription moved = std::move(other); // ends with the scope, the event long gone
    EXPECT_FALSE(moved);
}

TEST(Event, HandlersMayChangeTheListWhileItRuns) {
    Event<> e;
    Log log;
    Subscription second, third, late;
    Probe identity{&log, "identity"};
    Event<int> counted;
    const Subscription byIdentity = counted.Subscribe(&identity, &Probe::OnValue);

    Subscription first = e.Subscribe([&] {
        log.push_back("first");
        first.Reset();  // itself: its closure is still running
        second.Reset(); // one still to come: skipped this time
        counted.Unsubscribe(&identity, &Probe::OnValue);
        late = Logging(e, log, "late"); // waits for the next invocation
        EXPECT_EQ(e.ListenerCount(), 2u);
    });
    second = Logging(e, log, "second");
    third = Logging(e, log, "third");
    e.Invoke();
    EXPECT_EQ(log, (Log{"first", "third"}));
    e.Invoke();
    EXPECT_EQ(log, (Log{"first", "third", "third", "late"}));
    EXPECT_EQ(e.ListenerCount(), 2u);
    EXPECT_FALSE(counted.HasListeners());
    EXPECT_FALSE(byIdentity);
}

TEST(Event, ANestedInvocationSeesTheListAsItIsThen) {
    Event<int> e;
    Log log;
    Subscription added;
    const Subscription outer = e.Subscribe([&](int depth) {
        log.push_back("outer:" + std::to_string(depth));
        if (depth > 0) return;
        added = e.Subscribe([&](int d) { log.push_back("added:" + std::to_string(d)); });
        e.Invoke(1);
    });
    Subscription removed = e.Subscribe([&](int d) {
        log.push_back("removed:" + std::to_string(d));
        removed.Reset(); // by the nested run: the outer run skips it too
    });
    e.Invoke(0);
    EXPECT_EQ(log, (Log{"outer:0", "outer:1", "removed:1", "added:1"}));
    EXPECT_EQ(e.ListenerCount(), 2u);
}

TEST(Event, AHandlerMayDestroyItsEvent) {
    auto e = std::make_unique<Event<>>();
    Log log;
    const Subscription destroying = e->Subscribe([&] {
        log.push_back("destroying");
        e.reset();
    });
    Subscription after = Logging(*e, log, "after");
    e->Invoke();
    EXPECT_EQ(log, (Log{"destroying", "after"}));
    EXPECT_FALSE(after);
    EXPECT_FALSE(destroying);
}

TEST(Event, AThrowingHandlerLeavesTheListConsistent) {
    Event<> e;
    Log log;
    Subscription victim;
    bool fail = true;
    const Subscription thrower = e.Subscribe([&] {
        if (!std::exchange(fail, false)) return;
        victim.Reset();
        throw std::runtime_error("handler failed");
    });
    victim = Logging(e, log, "victim");
    const Subscription survivor = Logging(e, log, "survivor");
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    EXPECT_EQ(e.ListenerCount(), 2u);
    EXPECT_TRUE(log.empty());
    e.Invoke();
    EXPECT_EQ(log, (Log{"survivor"}));
}

// A handler may own subscriptions (its closure need not be copyable): freeing
// it ends them, also when it is freed at the end of a walk.
TEST(Event, AHandlerMayOwnSubscriptionsToItsOwnEvent) {
    Event<> e;
    Log log;
    Subscription inner = Logging(e, log, "inner");
    Subscription outer = e.Subscribe([&log, owned = std::move(inner)] { log.push_back("outer"); });
    e.Invoke();
    EXPECT_EQ(log, (Log{"inner", "outer"}));
    outer.Reset();
    EXPECT_FALSE(e.HasListeners());

    Subscription innerAgain = Logging(e, log, "inner");
    Subscription owner = e.Subscribe([owned = std::move(innerAgain)] {});
    const Subscription ender = e.Subscribe([&] { owner.Reset(); });
    e.Invoke();
    EXPECT_EQ(e.ListenerCount(), 1u);
    log.clear();
    e.Invoke();
    EXPECT_TRUE(log.empty());
}

namespace {

// Listens three ways: while enabled, from its start for its whole life, and
// until its first call.
class Listener : public Component {
public:
    Listener(Event<>& ticks, Log& log, std::string name) : ticks_(ticks), log_(log), name_(std::move(name)) {}

    void Awake() override { untilFirst_ = ticks_.Subscribe(this, &Listener::First); }
    void OnEnable() override { whileEnabled_ = ticks_.Subscribe(this, &Listener::Enabled); }
    void OnDisable() override { whileEnabled_.Reset(); }
    void Start() override { forLife_ = ticks_.Subscribe(this, &Listener::Living); }

    // Destroyed from inside a call of a listener that comes first.
    Component* victim = nullptr;

private:
    void First() {
        log_.push_back(name_ + ":first");
        untilFirst_.Reset();
    }
    void Enabled() {
        log_.push_back(name_ + ":enabled");
        if (victim) DestroyImmediate(*victim);
    }
    void Living() { log_.push_back(name_ + ":living"); }

    Event<>& ticks_;
    Log& log_;
    std::string name_;
    Subscription untilFirst_, whileEnabled_, forLife_;
};

} // namespace

TEST(Event, ComponentsEndTheirSubscriptionsWithTheirLifecycle) {
    Event<> ticks;
    Log log;
    {
        Scene scene;
        GameObject& o = scene.CreateObject("listener");
        Listener& l = o.AddComponent<Listener>(ticks, log, "l");
        EXPECT_EQ(ticks.ListenerCount(), 2u); // awake and enabled
        scene.RunFrame(0.0f);
        EXPECT_EQ(ticks.ListenerCount(), 3u);
        ticks.Invoke();
        ticks.Invoke();
        EXPECT_EQ(log, (Log{"l:first", "l:enabled", "l:living", "l:enabled", "l:living"}));

        // Disabling ends only the enabled subscription; enabling again makes one.
        for (int round = 0; round < 2; ++round) {
            l.SetEnabled(false);
            EXPECT_EQ(ticks.ListenerCount(), 1u);
            l.SetEnabled(true);
            o.SetActive(false);
            EXPECT_EQ(ticks.ListenerCount(), 1u);
            o.SetActive(true);
            scene.RunFrame(0.0f);
            EXPECT_EQ(ticks.ListenerCount(), 2u);
        }

        // A listener destroyed by an earlier one in the same call is not called.
        GameObject& doomed = scene.CreateObject("doomed");
        doomed.AddComponent<Listener>(ticks, log, "doomed");
        l.victim = doomed.GetComponent<Listener>();
        scene.RunFrame(0.0f);
        log.clear();
        ticks.Invoke();
        EXPECT_EQ(log, (Log{"l:living", "l:enabled"}));
        EXPECT_EQ(ticks.ListenerCount(), 2u);
        l.victim = nullptr;

        Component::DestroyImmediate(o);
        EXPECT_FALSE(ticks.HasListeners());
        scene.CreateObject("left").AddComponent<Listener>(ticks, log, "left");
        EXPECT_TRUE(ticks.HasListeners());
    }
    EXPECT_FALSE(ticks.HasListeners()); // the scene's end took the rest
}
