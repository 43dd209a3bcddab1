/*
 * Announces presses of one category button and shows whether its filter is applied. It does not
 * change its own state on a press: the listener to Pressed decides, then calls ToggleFilters.
 */
#include "ui/FilterButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/Extensions.h"
#include "ui/SoundsManager.h"

namespace Verdalune::UI {

namespace {
constexpr Engine::Color Transparent{0, 0, 0, 0};
}

void FilterButton::Inject(Engine::Injector& in) { in(_SoundsManager); }

void FilterButton::WhenCreated(Model::Category category) {
    _Category = category;
    _Toggeled = false;
    const std::string name = Utils::Extensions::Readable(category);
    if (_TextLabel) _TextLabel->SetText(name);
    gameObject().SetName(name);
    if (selectedImage) selectedImage->SetColor(Transparent);
}

void FilterButton::Awake() {
    if (_MainButton) clicks = _MainButton->onClick.Subscribe(this, &FilterButton::OnClick);
}

void FilterButton::OnClick() {
    Pressed.Invoke(*this);
    if (_SoundsManager) _SoundsManager->PlayBigClick();
}

void FilterButton::ToggleFilters(Model::Category applied) {
    if (selectedImage)
        selectedImage->SetColor(_Category == applied ? Utils::Extensions::GetColor(_Category) : Transparent);
    // Flips on each call, whatever category is applied, while the colour is set by comparison. The
    // two agree only if this is called once when the filter comes on and once when it goes off.
    _Toggeled = !_Toggeled;
}

} // namespace Verdalune::UI
