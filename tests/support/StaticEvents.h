#pragma once
// The static events of the game's services (app/StaticEvents.h lists them), for
// tests that end by checking that nothing they built is still subscribed.

#include "app/StaticEvents.h"

#include <gtest/gtest.h>

namespace Verdalune::Testing {

// Fails the running test once for every static event that still has listeners.
inline void ExpectNoStaticListeners() {
    for (const App::StaticEventListeners& e : App::StaticEventListenerCounts())
        EXPECT_EQ(e.listeners, 0u) << e.event << " still has listeners";
}

} // namespace Verdalune::Testing
