#include "ui/ResourceSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "model/Extensions.h"
#include "ui/GainHintPool.h"
#include "ui/Preferences.h"

#include <cmath>
#include <exception>
#include <stdexcept>

namespace Verdalune::UI {

namespace {
constexpr Engine::Color GainColor{1, 1, 1, 1};
constexpr Engine::Color LossColor{1, 0, 0, 1};
} // namespace

void ResourceSlot::Inject(Engine::Injector& in) {
    in(gainHintPool);
    in(_Preferences);
}

void ResourceSlot::OnEnable() {
    if (_Preferences) notationChanges = _Preferences->OnNotationChanged.Subscribe(this, &ResourceSlot::ShowAmount);
}

void ResourceSlot::OnDisable() { notationChanges.Reset(); }

void ResourceSlot::ShowAmount() {
    if (resourceText)
        resourceText->SetText(
            Preferences::IconAmount(_Preferences, displayResource, currentAmount, 120, 110, "#FFFFFF", " "));
}

void ResourceSlot::SetDisplayResource(Model::ForestResources resource) {
    displayResource = resource;
    gameObject().SetName("ResourceSlot_" + Utils::Extensions::Readable(resource));
}

void ResourceSlot::Display(double amount) {
    const double previous = currentAmount;
    currentAmount = amount;
    ShowAmount();
    if (std::abs(amount - previous) >= VisibleChange) AnimateGain(amount - previous);
}

void ResourceSlot::AnimateGain(double gained) {
    // The amount is shown already; a floating text that cannot be shown is only reported.
    try {
        const bool gain = gained > 0;
        const std::string text = Preferences::IconAmount(_Preferences, displayResource, std::abs(gained), 90, 100,
                                                         "#FFFFFF", gain ? "+" : "-");
        Engine::Text* hint = gainHintPool ? gainHintPool->GetGainHint() : nullptr;
        if (!hint) throw std::runtime_error("no gain text to show");
        Engine::Transform& moving = hint->transform();
        // Handed out again while still moving: the old animation gives way.
        Engine::Tweens::Kill(moving);
        Engine::Tweens::Kill(*hint);
        hint->gameObject().SetParent(&gameObject(), true);
        hint->gameObject().SetActive(true);
        hint->SetText(text);

        const Engine::Vector2 slot = transform().Position();
        const float closePosition = slot.x + (resourceText ? resourceText->RenderedWidth() : 0.0f);
        hint->SetColor(gain ? GainColor : LossColor);
        const float from = gain ? closePosition + GainDistance : closePosition;
        const float to = gain ? closePosition : closePosition + GainDistance;
        moving.SetPosition({from, slot.y});
        Engine::Tweens::MoveX(moving, to, GainMoveSeconds);
        Engine::Tweens::Fade(*hint, 0, GainFadeSeconds).SetDelay(GainFadeDelay);
    } catch (const std::exception& e) {
        Engine::Log::Error("The gain of " + Utils::Extensions::Readable(displayResource) +
                           " cannot be shown: " + e.what());
    }
}

} // namespace Verdalune::UI
