/*
 * Requests enter through ShowHint, which either builds the bubble at once or puts the request in a
 * queue that Update goes through. Both paths end in Show, which marks the hint in the settings and
 * remembers the bubble. Object references hold the targets and the bubble, so objects destroyed in
 * the meantime are noticed rather than used.
 */
#include "ui/HintsController.h"

#include "engine/core/GameObject.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include "model/Extensions.h"

using namespace Verdalune;

void HintsController::Inject(Engine::Injector& in) {
    in(_HintFactory);
    in(_Settings);
}

bool HintsController::Shown(Hints hint) const {
    // Without a settings store every hint counts as shown, so nothing is shown or kept waiting,
    // and Show can use _Settings unchecked.
    return !_Settings || _Settings->GetInt(Utils::Extensions::Readable(hint), 0) > 0;
}

UI::Hint::HintPopUp* HintsController::ShowHint(Engine::Transform& target, Hints hint,
                                               UI::Hint::HintPopUp::Direction direction,
                                               const Engine::RectTransform* aim) {
    if (!_HintFactory || Shown(hint)) return nullptr;
    Waiting request{Engine::ObjectRef<Engine::Transform>(&target), hint, direction,
                    Engine::ObjectRef<Engine::RectTransform>(const_cast<Engine::RectTransform*>(aim))};
    // Another on screen, or its target not shown yet (a tab still hidden): it waits its turn.
    if (OnScreen() || !target.gameObject().activeInHierarchy()) {
        // A hint asked for again while it waits keeps its first request, with that target,
        // direction and aim.
        const bool queued = std::any_of(waiting.begin(), waiting.end(), [hint](const Waiting& w) { return w.hint == hint; });
        if (!queued) waiting.push_back(std::move(request));
        return nullptr;
    }
    return Show(request);
}

bool HintsController::OnScreen() const {
    const UI::Hint::HintPopUp* shown = onScreen.get();
    // A bubble whose target is hidden does not count, so it does not hold up hints elsewhere.
    return shown && shown->gameObject().activeInHierarchy();
}

UI::Hint::HintPopUp* HintsController::Show(const Waiting& request) {
    UI::Hint::HintPopUp* popUp = _HintFactory->Create(request.target.get(), request.direction,
                                                       GetHintDescription(request.hint));
    _Settings->SetInt(Utils::Extensions::Readable(request.hint), 1);
    if (popUp && request.aim) popUp->AimAt(*request.aim);
    onScreen = Engine::ObjectRef<UI::Hint::HintPopUp>(popUp);
    return popUp;
}

void HintsController::Update(float) {
    if (OnScreen() || waiting.empty()) return;
    // Those whose target went, or that were shown meanwhile, are dropped; the first whose target shows, shows.
    std::erase_if(waiting, [this](const Waiting& w) { return !w.target || Shown(w.hint); });
    for (auto next = waiting.begin(); next != waiting.end(); ++next) {
        if (!next->target->gameObject().activeInHierarchy()) continue;
        // Moved out before the erase, which destroys the queued request; returning right after
        // leaves the invalidated iterator unused and starts one hint per call.
        const Waiting request = std::move(*next);
        waiting.erase(next);
        Show(request);
        return;
    }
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
