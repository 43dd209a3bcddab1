/*
 * Presents one forest for the migration and passes the player's choice to ResetController.
 * WhenInjected stores the picker's own copy of the forest and connects the button; OnEnable writes
 * the texts and the picture. DetailText turns the nonzero modifiers into lines and cuts them off
 * by detail level, with costs and incomes sharing one budget.
 */
#include "features/reset/ForestPicker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/reset/ForestPicture.h"
#include "features/reset/ResetController.h"
#include "model/Extensions.h"
#include "utils/NumberText.h"
#include "persistence/PersistData.h"
#include "ui/SoundsManager.h"

#include <utility>
#include <vector>

namespace Verdalune::UI::Reset {

namespace {

struct Factor {
    std::string name;
    float value;
};

// Zero stands for no modifier and is left out; the rest keep the order of the enum.
std::vector<Factor> NonZero(const Utils::EnumArray<float, Model::ForestResources>& modifiers) {
    std::vector<Factor> factors;
    for (int r = 0; r < Model::ForestResourcesCount; ++r) {
        const auto resource = static_cast<Model::ForestResources>(r);
        if (modifiers[resource] != 0) factors.push_back({Utils::Extensions::Readable(resource), modifiers[resource]});
    }
    return factors;
}

// Lines while the budget lasts: each line spends one, and the list stops once it is spent past zero.
void WriteFactors(std::string& text, const std::vector<Factor>& factors, int& budget) {
    for (const Factor& factor : factors) {
        text += factor.name + " x " + Utils::GeneralText(factor.value) + "\n";
        // Level 0 still gives one line, and level n gives up to n + 1: from 1, the first line
        // leaves 0 and the second leaves -1, which ends the list.
        --budget;
        if (budget < 0) break;
    }
}

} // namespace

void ForestPicker::Inject(Engine::Injector& in) {
    in(_ResetController);
    in(_SoundsManager);
    in(_PersistData);
    in(_Assets);
}

void ForestPicker::WhenInjected(Model::ForestModel forestChoice) {
    _BoundForest = std::move(forestChoice);
    gameObject().SetName("ForestPicker_" + Utils::Extensions::Readable(_BoundForest.Type));
    pressed = _MainButton->onClick.Subscribe(this, &ForestPicker::ChangeForest);
    Select(false);
}

void ForestPicker::OnEnable() {
    _ForestName->SetText(Utils::Extensions::Readable(_BoundForest.Type));
    ShowForestPicture(*_ForestImage, _Assets, _BoundForest.Type);
    // Without saved upgrades the level is 0. The conditional makes a temporary optional, which the
    // const reference keeps alive.
    const auto& upgrades = _PersistData ? _PersistData->GameData.ResetUpgrades : std::nullopt;
    _ForestDetailedInformations->SetText(DetailText(_BoundForest, upgrades ? upgrades->DetailLevel : 0));
}

std::string ForestPicker::DetailText(const Model::ForestModel& forest, int detailLevel) {
    const std::vector<Factor> costs = NonZero(forest.CostModifier);
    const std::vector<Factor> incomes = NonZero(forest.IncomeModifier);
    std::string text;
    int budget = detailLevel;
    if (!costs.empty()) {
        text += "Modified Costs:\n";
        WriteFactors(text, costs, budget);
        text += "\n";
    }
    // A negative budget means the costs used up every line, so the income heading is dropped too.
    if (budget >= 0 && !incomes.empty()) {
        text += "Modified Income:\n";
        WriteFactors(text, incomes, budget);
    }
    // The lowest level that shows everything: 3 modifiers need level 2, so level 1 adds the hint.
    // The sizes are made signed so that no modifiers give -1, and no hint, instead of wrapping
    // round.
    const long long shown = static_cast<long long>(costs.size()) + static_cast<long long>(incomes.size()) - 1;
    if (detailLevel < shown) text += "\n<b><color=#DBA901>" + std::string(DetailHint);
    return text;
}

void ForestPicker::Select(bool selected) {
    _SelectionFrame->gameObject().SetActive(selected);
}

void ForestPicker::ChangeForest() {
    _ResetController->ChooseForest(_BoundForest);
    // Must follow ChooseForest, which takes the frame off all pickers, this one included.
    Select(true);
    if (_SoundsManager) _SoundsManager->PlayBigClick();
}

} // namespace Verdalune::UI::Reset
