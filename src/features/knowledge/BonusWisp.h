#pragma once
// The bonus wisp: it wanders over the main panel in small random steps for five
// minutes of play and then fades out of the game; a tap on it opens the wisp
// reward window.
//
// Made by its factory; the main panel places it (MainPanelController::SpawnBonusWisp).

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/ui/PointerTarget.h"

#include <string_view>

namespace Verdalune::Engine {
class RectTransform;
}

namespace Verdalune::UI {
class PopUpController;
}

namespace Verdalune::Core {

class BonusWisp : public Engine::Component, public Engine::PointerTarget {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.BonusWisp";

    class Factory : public Engine::PlaceholderFactory<BonusWisp> {};

    static constexpr float LifeSeconds = 300;
    // Each step moves it by whole units in [-StepRange, StepRange) on each axis.
    static constexpr int StepRange = 30;
    static constexpr float StepSeconds = 1;

    bool Alive = false;

    void WhenInjected(UI::PopUpController& popUp);
    void Update(float dt) override;

    // One step of its wandering; the next follows when it ends.
    void MoveAround();
    void Hide();
    float TimeOut() const { return _TimeOut; }

    bool TakesClicks() const override { return true; }
    void OnPointerClick(const Engine::PointerData& data) override;

private:
    Engine::RectTransform* _RTransform = nullptr;
    UI::PopUpController* _PopupController = nullptr;
    float _TimeOut = 0;
};

} // namespace Verdalune::Core
