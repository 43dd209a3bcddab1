/*
 * Builds and keeps the rows of the generator list, one for each generator that works in the
 * current forest. Loads and Start lead to ShowAllGenerators, which builds only while
 * generatorPanels is empty; Reset empties it first and so gets new rows. An unlock shows its row
 * through DisplayGenerator, subscribes to the row's first press and raises the count behind the
 * marker; ConfirmNewGenerator lowers it again.
 */
#include "ui/GeneratorsListView.h"

#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "persistence/PersistData.h"

#include <iterator>

namespace Verdalune::UI {

void GeneratorsListView::WhenInjected(GeneratorPanel::Factory& generatorFactory, Core::PersistData& persistData,
                                      Core::GameHandler& gameHandler) {
    _GeneratorPanelFactory = &generatorFactory;
    _PersistData = &persistData;
    _GameHandler = &gameHandler;
    // Subscribed after the pointers are set, since the handlers read through them unchecked.
    loads = Core::PersistData::OnloadDataComplete.Subscribe(this, &GeneratorsListView::ShowAllGenerators);
    resets = Core::PersistData::OnResetCompleted.Subscribe(this, &GeneratorsListView::Reset);
    unlocks = Core::GameHandler::OnGeneratorUnlocked.Subscribe(this, &GeneratorsListView::DisplayGenerator);
}

void GeneratorsListView::Awake() {
    _NewGeneratorCount = 0;
    if (_NewGeneratorHighlight) _NewGeneratorHighlight->gameObject().SetActive(false);
}

void GeneratorsListView::Start() {
    ShowAllGenerators();
}

void GeneratorsListView::ShowAllGenerators() {
    if (_NewGeneratorHighlight) _NewGeneratorHighlight->gameObject().SetActive(false);
    // Both Start and a completed load come here, in either order; whichever is second finds the
    // rows and leaves them alone.
    if (!generatorPanels.empty() || !GeneratorListContent) return;
    const auto& forest = _PersistData->GameData.CurrentForest;
    for (Core::GeneratorHandler* handler : _GameHandler->GeneratorHandlerList()) {
        const Model::Generator* g = handler->Generator();
        if (!g || (forest && !g->WorksIn(forest->Type))) continue;
        GeneratorPanel& row = *_GeneratorPanelFactory->Create();
        row.gameObject().SetParent(&GeneratorListContent->gameObject(), false);
        row.SetupGenerator(*handler);
        // Locked generators get their row now as well, so an unlock only has to activate it.
        if (!g->Unlocked) row.gameObject().SetActive(false);
        generatorPanels.push_back(&row);
    }
}

void GeneratorsListView::Reset() {
    if (GeneratorListContent) {
        // The loop ends because DestroyImmediate takes the child out at once; a deferred destroy
        // would leave childCount unchanged and loop forever.
        Engine::GameObject& content = GeneratorListContent->gameObject();
        while (content.childCount() > 0) DestroyImmediate(content.GetChild(content.childCount() - 1));
    }
    // Without this ShowAllGenerators would take the destroyed rows for existing ones and build
    // nothing.
    generatorPanels.clear();
    // The rows waiting to be pressed went with the old forest.
    newRowPresses.clear();
    _NewGeneratorCount = 0;
    ShowAllGenerators();
}

void GeneratorsListView::DisplayGenerator(Model::ForestResources resource) {
    for (GeneratorPanel* row : generatorPanels) {
        const Core::GeneratorHandler* handler = row->GeneratorHandler();
        const Model::Generator* g = handler ? handler->Generator() : nullptr;
        if (!g || g->Resource != resource) continue;
        row->gameObject().SetActive(true);
        newRowPresses.emplace_back(row, row->NewButtonCallback.Subscribe(this, &GeneratorsListView::ConfirmNewGenerator));
        if (_NewGeneratorHighlight) _NewGeneratorHighlight->gameObject().SetActive(true);
        ++_NewGeneratorCount;
        // Hides the row again if the filter is set to another category. The marker and the count
        // stay, so the player still learns of the unlock.
        ApplyFilter(_CurrentFilter);
        return;
    }
}

void GeneratorsListView::ConfirmNewGenerator(GeneratorPanel* row) {
    // The row's press is heard once: the handle that heard it goes.
    for (auto press = newRowPresses.rbegin(); press != newRowPresses.rend(); ++press)
        if (press->first == row && press->second) {
            // A reverse iterator's base is one element further on, so the next one's base is this
            // very entry. The erase invalidates the iterators, hence the break.
            newRowPresses.erase(std::next(press).base());
            break;
        }
    // With two rows waiting, the first press leaves 1 and the marker stays; the second hides it.
    // The count is kept from going below zero, so the next unlock starts at 1.
    if (--_NewGeneratorCount < 1) {
        if (_NewGeneratorHighlight) _NewGeneratorHighlight->gameObject().SetActive(false);
        _NewGeneratorCount = 0;
    }
}

void GeneratorsListView::ApplyFilter(Model::Category category) {
    _CurrentFilter = category;
    for (GeneratorPanel* row : generatorPanels) {
        const Core::GeneratorHandler* handler = row->GeneratorHandler();
        const Model::Generator* g = handler ? handler->Generator() : nullptr;
        // Locked rows are passed over, so no filter can bring them into view.
        if (!g || !g->Unlocked) continue;
        row->gameObject().SetActive(category == Model::Category::None || category == g->Category);
    }
}

// Only transparency and raycasts change. The rows stay active while the panel is closed, so they
// keep their subscriptions and go on updating.
void GeneratorsListView::Open() {
    if (!_CanvasGroup) return;
    _CanvasGroup->SetAlpha(1);
    _CanvasGroup->SetBlocksRaycasts(true);
}

void GeneratorsListView::Close() {
    if (!_CanvasGroup) return;
    _CanvasGroup->SetAlpha(0);
    _CanvasGroup->SetBlocksRaycasts(false);
}

} // namespace Verdalune::UI
