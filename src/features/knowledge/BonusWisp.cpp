/*
 * Runs a wisp's life from injection to removal. WhenInjected starts a chain of tweens in which
 * each finished step starts the next, while Update counts the lifetime down separately. Both a tap
 * and the timeout end in Hide.
 */
#include "features/knowledge/BonusWisp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "ui/PopUpController.h"

namespace Verdalune::Core {

void BonusWisp::WhenInjected(UI::PopUpController& popUp) {
    _PopupController = &popUp;
    _TimeOut = LifeSeconds;
    _RTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    Alive = true;
    MoveAround();
}

void BonusWisp::MoveAround() {
    // Without a RectTransform the wisp stays still, but it still times out and takes taps.
    if (!_RTransform) return;
    const int a = Engine::Random::Range(-StepRange, StepRange);
    const int b = Engine::Random::Range(-StepRange, StepRange);
    const Engine::Vector2 from = _RTransform->anchoredPosition();
    // Steps add up from the present place: from (100, 50), draws of -12 and 7 lead to (88, 57).
    const Engine::Vector2 target{from.x + static_cast<float>(a), from.y + static_cast<float>(b)};
    Engine::Tweens::AnchorPos(*_RTransform, target, StepSeconds)
        .SetEase(Engine::Ease::OutSine)
        .OnComplete([this] { MoveAround(); });
}

void BonusWisp::Update(float dt) {
    if (!Alive) return;
    _TimeOut -= dt;
    if (_TimeOut <= 0) Hide();
}

void BonusWisp::OnPointerClick(const Engine::PointerData&) {
    if (!Alive) return;
    if (_PopupController) _PopupController->ShowWindow(UI::PopUpWindows::Wisp_Reward);
    Hide();
}

void BonusWisp::Hide() {
    Alive = false;
    // Breaks the chain before the object goes, since the tween's completion would call MoveAround
    // on it.
    if (_RTransform) Engine::Tweens::Kill(*_RTransform);
    Destroy(gameObject());
}

} // namespace Verdalune::Core
