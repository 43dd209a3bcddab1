#pragma once
// The keyboard of a scene (Keyboard::Of): the window, or the headless driver,
// feeds it the keys pressed and let go; BeginFrame starts a new frame's list,
// and whoever acts on keys reads this frame's events in Update.

#include "engine/core/Key.h"

#include <vector>

namespace Verdalune::Engine {

class Scene;

class Keyboard {
public:
    static Keyboard& Of(Scene& scene);

    void BeginFrame() { events_.clear(); }
    void Feed(const KeyInput& e) { events_.push_back(e); }
    // This frame's events, in order.
    const std::vector<KeyInput>& Events() const { return events_; }

private:
    std::vector<KeyInput> events_;
};

} // namespace Verdalune::Engine
