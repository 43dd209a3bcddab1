#include "features/knowledge/BonusWispSchedule.h"

#include "engine/core/Random.h"
#include "engine/ui/Pointer.h"
#include "persistence/PersistData.h"
#include "ui/MainPanelController.h"

namespace Verdalune::Core {

void BonusWispSchedule::Inject(Engine::Injector& in) {
    in(_PersistData);
    in(_MainPanel);
}

bool BonusWispSchedule::WispsAvailable() const {
    return _PersistData && _PersistData->GameData.SeenPanels.GetOr(Model::Panels::Wisps, false);
}

void BonusWispSchedule::Update(float dt) {
    if (wisp || !_MainPanel || !WispsAvailable()) return;
    if (!secondsLeft) secondsLeft = Engine::Random::Range(ShortestWaitSeconds, LongestWaitSeconds);
    *secondsLeft -= dt;
    if (*secondsLeft > 0) return;
    // Not while a finger is down: a wisp appearing under it would take the
    // release from the button it pressed, and the tap would be lost.
    if (Engine::Pointer::Of(scene()).IsDown()) return;
    secondsLeft.reset();
    wisp = dynamic_cast<BonusWisp*>(_MainPanel->SpawnBonusWisp());
}

} // namespace Verdalune::Core
