#pragma once
// When bonus wisps come: once the Wisps location is available, one wisp after
// 8 to 12 minutes of play (drawn from the game's seeded random numbers, so a
// session with the same seed repeats), never two at once; the wait for the next
// one begins when the last is gone. A wisp due while a finger is down comes when
// it lifts. Not saved: every session waits afresh.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "features/knowledge/BonusWisp.h"

#include <optional>
#include <string_view>

namespace Verdalune::UI {
class MainPanelController;
}

namespace Verdalune::Core {

class PersistData;

class BonusWispSchedule : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.BonusWispSchedule";

    static constexpr float ShortestWaitSeconds = 8 * 60, LongestWaitSeconds = 12 * 60;

    void Inject(Engine::Injector& in) override;
    void Update(float dt) override;

    // Seconds of play left until the next wisp; none while no wait runs.
    std::optional<float> SecondsToNextWisp() const { return secondsLeft; }
    BonusWisp* CurrentWisp() const { return wisp.get(); }

private:
    bool WispsAvailable() const;

    PersistData* _PersistData = nullptr;
    UI::MainPanelController* _MainPanel = nullptr;
    Engine::ObjectRef<BonusWisp> wisp;
    std::optional<float> secondsLeft;
};

} // namespace Verdalune::Core
