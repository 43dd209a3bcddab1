/*
 * Creates a hint bubble through the factory unless the settings store holds a count above zero
 * under the hint's name, and supplies the text for each hint.
 */
#include "ui/HintsController.h"

#include "engine/io/SettingsStore.h"
#include "model/Extensions.h"

using namespace Verdalune;

void HintsController::Inject(Engine::Injector& in) {
    in(_HintFactory);
    in(_Settings);
}

UI::Hint::HintPopUp* HintsController::ShowHint(Engine::Transform& target, Hints hint,
                                               UI::Hint::HintPopUp::Direction direction) {
    const std::string key = Utils::Extensions::Readable(hint);
    if (!_Settings || !_HintFactory || _Settings->GetInt(key, 0) > 0) return nullptr;
    UI::Hint::HintPopUp* popUp = _HintFactory->Create(&target, direction, GetHintDescription(hint));
    // Marked once the bubble is created, not when it ends, so a hint cut short by its target's
    // removal doesn't come back.
    _Settings->SetInt(key, 1);
    return popUp;
}

std::string HintsController::GetHintDescription(Hints hint) {
    switch (hint) {
    case Hints::GetWater:
        return "Water is base of life, tap here to collect first drops";
    case Hints::ShowStory:
        return "Story unlocked, tap here to see it";
    case Hints::NewLocation:
        return "New location unlocked! Check out what it brings to you";
    }
    return "";
}
