/*
 * Compares the current forest's type with the last one written on every update and sets the text
 * only when they differ. The remembered type starts empty, so the first forest found is written
 * too.
 */
#include "ui/ForestNameLabel.h"

#include "engine/ui/Text.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"

namespace Verdalune::UI {

void ForestNameLabel::Inject(Engine::Injector& in) { in(_PersistData); }

void ForestNameLabel::Update(float) {
    if (!_PersistData || !label || !_PersistData->GameData.CurrentForest) return;
    const Model::ForestType forest = _PersistData->GameData.CurrentForest->Type;
    if (shown == forest) return;
    shown = forest;
    label->SetText(Utils::Extensions::Description(forest));
}

} // namespace Verdalune::UI
