/*
 * Checks in which order an Event calls its listeners, how they are removed and what happens when a
 * handler edits the list during Invoke. The listeners only append to a shared string vector, so
 * comparing that vector shows both who was called and when. Member functions are matched by object
 * and method, lambdas by an owner address.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Verdalune::Engine::Event;

namespace {
struct Probe {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
};
} // namespace

TEST(Event, CallsListenersInSubscriptionOrderAndUnsubscribesByIdentity) {
    std::vector<std::string> log;
    Probe a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    EXPECT_FALSE(e.HasListeners());
    e.Subscribe(&a, &Probe::OnValue);
    e.Subscribe(&b, &Probe::OnValue);
    e.Subscribe(&a, &Probe::Other);
    e.Invoke(1);
    e.Unsubscribe(&a, &Probe::OnValue); // only that pair goes
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a-other:1", "b:2", "a-other:2"}));
    e.UnsubscribeAll(&a);
    e.Unsubscribe(&b, &Probe::OnValue);
    EXPECT_FALSE(e.HasListeners());
}

TEST(Event, HandlersMayChangeTheListWhileItRuns) {
    Event<> e;
    std::vector<std::string> log;
    int first = 0, second = 0, late = 0;
    // The ints serve only as addresses that identify a listener; their values are never read.
    e.Subscribe(&first, [&] {
        log.push_back("first");
        e.Unsubscribe(&first); // itself
        e.Unsubscribe(&second); // one still to come: skipped this time
        e.Subscribe(&late, [&] { log.push_back("late"); });
    });
    e.Subscribe(&second, [&] { log.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    e.Invoke();
    // The first handler removed itself before it added late, so late is added once and is alone on
    // the second run.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(Event, DoubleSubscriptionNeedsTwoRemovals) {
    Event<int> e;
    std::vector<std::string> log;
    Probe a{&log, "a"};
    e.Subscribe(&a, &Probe::OnValue);
    e.Subscribe(&a, &Probe::OnValue);
    e.Invoke(7);
    e.Unsubscribe(&a, &Probe::OnValue);
    EXPECT_TRUE(e.HasListeners());
    e.Unsubscribe(&a, &Probe::OnValue);
    EXPECT_FALSE(e.HasListeners());
    EXPECT_EQ(log.size(), 2u);
}
