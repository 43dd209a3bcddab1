#pragma once
// Tells the player what the forest brought while they were away. When the game
// starts and each time it comes back from the background, the generators replay
// the time away (and credit it); this waits until every one of them has, gathers
// what each resource gained, and opens the offline-income window when something
// was gained. It credits nothing itself.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <string_view>

namespace Verdalune::Core {
class GameHandler;
class PersistData;
} // namespace Verdalune::Core
namespace Verdalune::UI {
class PopUpController;
}

class IdleIncomeManager : public Verdalune::Engine::Component {
public:
    static constexpr std::string_view TypeName = "IdleIncomeManager";

    // How often the gathering looks again at generators still replaying, and waits for the offer.
    static constexpr float GatherSeconds = 0.02f;
    static constexpr float OfferWaitSeconds = 1;

    // Reports the time away measured by the load at start-up; from then on listens to
    // returns from the background, for as long as it lives.
    void WhenInjected(Verdalune::Core::PersistData& persistData,
                      Verdalune::UI::PopUpController& popUpController,
                      Verdalune::Core::GameHandler& gameHandler);

private:
    void ApplicationRestored();
    void CheckAvailableIdleIncome();
    Verdalune::Engine::Routine CheckIdleIncome();

    Verdalune::Core::PersistData* _PersistData = nullptr;
    Verdalune::Core::GameHandler* _GameHandler = nullptr;
    Verdalune::UI::PopUpController* _PopUpController = nullptr;
    Verdalune::Engine::Subscription restores;
    Verdalune::Engine::RoutineHandle gathering;
};
