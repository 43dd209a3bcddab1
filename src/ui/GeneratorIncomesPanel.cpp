/*
 * Shows one resource's income and folds out a list of its producers. The resource is set first,
 * then DisplayData fills the texts, hides the row at zero income and works out the unfolded
 * height, which ToggleView applies on the next unfolding. Enabling the row puts it back to its
 * folded state, so arrow, list and height start out in agreement.
 */
#include "ui/GeneratorIncomesPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/Extensions.h"
#include "utils/NumberText.h"
#include "model/ResourceTools.h"
#include "persistence/PersistData.h"
#include "ui/Preferences.h"
#include "ui/SpritesManager.h"

namespace Verdalune::UI {

namespace {
// Width and height given to the icons written inside the amounts.
constexpr float IncomeSize = 100;
}

void GeneratorIncomesPanel::Inject(Engine::Injector& in) {
    in(_SpriteProvider);
    in(_PersistData);
    in(_Preferences);
}

void GeneratorIncomesPanel::SetDisplayResource(Model::ForestResources resource) {
    displayResource = resource;
    gameObject().SetName("GeneratorIncomesPanel_" + Utils::Extensions::Readable(resource));
}

void GeneratorIncomesPanel::Awake() {
    _RTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    // The block that folds is the parent of the list's text, so it is that object which is hidden
    // and resized, not the text alone.
    if (productionList)
        if (Engine::GameObject* block = productionList->gameObject().parent())
            _ProductionTranform = dynamic_cast<Engine::RectTransform*>(&block->transform());
    _UnfoldedHeight = DefaultHeight;
    if (mainButton) clicks = mainButton->onClick.Subscribe(this, &GeneratorIncomesPanel::ToggleView);
}

// Accepts null, as either rectangle may not have been found in Awake.
void GeneratorIncomesPanel::SetHeight(Engine::RectTransform* rect, int height) {
    if (rect) rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, static_cast<float>(height));
}

void GeneratorIncomesPanel::OnEnable() {
    SetHeight(_RTransform, DefaultHeight);
    if (_ProductionTranform) _ProductionTranform->gameObject().SetActive(false);
    _ShowCosts = false;
    if (_ArrowImg) _ArrowImg->SetSprite(_ArrowDown);
}

void GeneratorIncomesPanel::DisplayData(double income, const Production& production) {
    // Any income other than exactly 0 shows the row, a negative one included.
    gameObject().SetActive(income != 0);
    const Model::GameData& data = _PersistData->GameData;
    if (_Income)
        _Income->SetText(
            Preferences::IconAmount(_Preferences, displayResource, income, IncomeSize, IncomeSize, "#FFFFFF", " ") +
            "/s");
    // The bonus here belongs to the resource shown; the effectiveness in the list below is looked
    // up for each producer.
    if (_TotalBonusAmount) _TotalBonusAmount->SetText("x" + Utils::GeneralText(data.ForestModifier(displayResource)));
    if (_ResourceName) _ResourceName->SetText(Utils::Extensions::Readable(displayResource));
    if (_ResourceIcon) _ResourceIcon->SetSprite(_SpriteProvider->BigResourceSprite(displayResource));

    std::string text = "Produced by: \n";
    for (const auto& [resource, amount] : production) {
        // The sign goes where the colour would: the icon keeps its own colours.
        text += Preferences::IconAmount(_Preferences, resource, amount, IncomeSize, IncomeSize,
                                        amount >= 0 ? "+" : "-", " ");
        text += "/s   Effectivness: x" + Utils::GeneralText(data.GeneratorModifier(resource)) + "\n";
    }
    if (productionList) productionList->SetText(text);

    // One line more than the producers, for the heading. With the default sizes, three producers
    // make 4 lines: the block is 4 * 80 = 320 high and the unfolded row 240 + 320 = 560.
    const int lines = static_cast<int>(production.size()) + 1;
    _UnfoldedHeight = DefaultHeight + HeightPerLine * lines;
    SetHeight(_ProductionTranform, HeightPerLine * lines);
}

// The flag is flipped first, as the arrow, the block and the row's height are all chosen from its
// new value.
void GeneratorIncomesPanel::ToggleView() {
    _ShowCosts = !_ShowCosts;
    if (_ArrowImg) _ArrowImg->SetSprite(_ShowCosts ? _ArrowUp : _ArrowDown);
    if (_ProductionTranform) _ProductionTranform->gameObject().SetActive(_ShowCosts);
    SetHeight(_RTransform, _ShowCosts ? _UnfoldedHeight : DefaultHeight);
}

} // namespace Verdalune::UI
