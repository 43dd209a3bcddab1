#pragma once
// Short vibrations. On a device without a vibrator the request is only logged.

namespace Verdalune::Engine {

class Haptics {
public:
    // The "success" notification: one short pulse.
    static void PlaySuccess();
    static void Vibrate(int milliseconds);
    // True once a vibrator was found and opened.
    static bool Available();
};

} // namespace Verdalune::Engine
