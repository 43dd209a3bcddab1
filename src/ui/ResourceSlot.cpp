/*
 * Shows one resource's balance, its rate and a gain text that adds up changes and then fades.
 * Display gathers visible steps in pendingGain, ShowGains hands the sum to AnimateGain, and Update
 * ages the text until it is gone. gainAge drives this cycle: below zero nothing shows, up to
 * GainShowSeconds new gains join, and after that the text fades. A notation change rewrites the
 * texts from the stored numbers without restarting the cycle.
 */
#include "ui/ResourceSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/Extensions.h"
#include "utils/MoneyFormat.h"
#include "model/ResourceTools.h"
#include "ui/GainHintPool.h"
#include "ui/NameTip.h"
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
    if (_Preferences) notationChanges = _Preferences->OnNotationChanged.Subscribe(this, &ResourceSlot::RewriteAmounts);
}

void ResourceSlot::OnDisable() { notationChanges.Reset(); }

void ResourceSlot::SetDisplayResource(Model::ForestResources resource) {
    displayResource = resource;
    gameObject().SetName("ResourceSlot_" + Utils::Extensions::Readable(resource));
    if (auto* tip = gameObject().GetComponent<NameTip>()) tip->SetName(Utils::Extensions::Description(resource));
}

void ResourceSlot::Display(double amount) {
    // Kept first, because DisplayQuietly overwrites currentAmount. Going from 10 to 12.5 adds 2.5
    // to pendingGain, while 10 to 10.005 only updates the amount.
    const double previous = currentAmount;
    DisplayQuietly(amount);
    if (std::abs(amount - previous) >= VisibleChange) pendingGain += amount - previous;
}

void ResourceSlot::DisplayQuietly(double amount) {
    currentAmount = amount;
    ShowAmount();
}

void ResourceSlot::ShowAmount() {
    if (resourceText)
        resourceText->SetText(
            Preferences::IconAmount(_Preferences, displayResource, currentAmount, 120, 110, "#FFFFFF", " "));
}

void ResourceSlot::RewriteAmounts() {
    ShowAmount();
    const std::string rate = RateText(shownRatePerSecond, Preferences::NotationOf(_Preferences));
    // The colour is left as it is, since a new notation does not change the rate's sign.
    if (rateText && rate != shownRate) {
        shownRate = rate;
        rateText->SetText(rate);
    }
    if (gainText && gainAge >= 0) WriteGain();
}

std::string ResourceSlot::RateText(double perSecond, Utils::NumberNotation notation) {
    // The limit is 0.0001 per second. The negated comparison catches NaN, and infinite rates are
    // turned away too, so all of these give an empty text.
    if (!(std::abs(perSecond) >= VisibleChange / 100) || !std::isfinite(perSecond)) return {};
    return (perSecond > 0 ? "+" : "-") + Utils::MoneyFormat::Text(std::abs(perSecond), notation) + "/s";
}

void ResourceSlot::ShowRate(double perSecond) {
    if (!rateText) return;
    // Stored before the early return: the number can move while its text stays the same, and
    // RewriteAmounts needs the latest number.
    shownRatePerSecond = perSecond;
    std::string text = RateText(perSecond, Preferences::NotationOf(_Preferences));
    // The text carries the sign that picks the colour, so an unchanged text needs no new colour
    // either.
    if (text == shownRate) return;
    shownRate = text;
    rateText->SetText(std::move(text));
    rateText->SetColor(perSecond < 0 ? Engine::Color{1, 0.62f, 0.56f, 1} : Engine::Color{0.81f, 0.89f, 0.78f, 1});
}

void ResourceSlot::ShowGains(bool quiet) {
    const double gained = pendingGain;
    // Emptied before the quiet check, so a dropped change cannot turn up in a later frame.
    pendingGain = 0;
    if (quiet || gained == 0) return;
    AnimateGain(gained);
}

void ResourceSlot::AnimateGain(double gained) {
    // The amount is shown already; a gain text that cannot be shown is only reported.
    try {
        // The text is taken from the pool on the first gain and then kept for this slot's later
        // ones.
        if (!gainText) {
            Engine::Text* text = gainHintPool ? gainHintPool->GetGainHint() : nullptr;
            if (!text) throw std::runtime_error("no gain text to show");
            gainText = Engine::ObjectRef<Engine::Text>(text);
            Engine::GameObject& room = gainRoom ? gainRoom->gameObject() : gameObject();
            text->gameObject().SetParent(&room, false);
            // It fills its room; the template gave the room its place and the text its look.
            auto& rt = static_cast<Engine::RectTransform&>(text->transform());
            rt.SetAnchors({0, 0}, {1, 1});
            rt.SetPivot({0.5f, 0.5f});
            rt.SetSizeDelta({0, 0});
            rt.SetAnchoredPosition({0, 0});
            text->gameObject().SetActive(true);
        }
        // Still adding up: what comes joins it. Fading or gone: it starts again with this.
        if (gainAge >= 0 && gainAge < GainShowSeconds) {
            // gainAge is not restarted, so joining gains do not prolong the display: +5 and then
            // +3 one second later reads +8 for the remaining half second before fading.
            shownGain += gained;
        } else {
            shownGain = gained;
            gainAge = 0;
        }
        // What came went again (a tribute given back, a price refunded): nothing to say.
        if (!(std::abs(shownGain) >= VisibleChange)) {
            // +5 followed by -5 ends here, as does a rounding remainder below 0.01. The age of -1
            // lets the next change start afresh.
            shownGain = 0;
            gainAge = -1;
            SetGainAlpha(0);
            return;
        }
        WriteGain();
    } catch (const std::exception& e) {
        Engine::Log::Error("The gain of " + Utils::Extensions::Readable(displayResource) +
                           " cannot be shown: " + e.what());
    }
}

void ResourceSlot::WriteGain() {
    const bool gain = shownGain > 0;
    // The sign is passed as its own text, so the amount is formatted without one.
    gainText->SetText(Preferences::IconAmount(_Preferences, displayResource, std::abs(shownGain), 90, 100, "#FFFFFF",
                                              gain ? "+" : "-"));
    // Both colours are opaque, which brings back a text that had faded out. If a rewrite comes in
    // mid-fade, the next Update sets the faded alpha again.
    gainText->SetColor(gain ? GainColor : LossColor);
}

void ResourceSlot::SetGainAlpha(float alpha) {
    if (!gainText) return;
    Engine::Color c = gainText->color();
    c.a = alpha;
    gainText->SetColor(c);
}

void ResourceSlot::Update(float dt) {
    if (gainAge < 0 || !gainText) return;
    gainAge += dt;
    if (gainAge >= GainShowSeconds + GainFadeSeconds) {
        gainAge = -1;
        shownGain = 0;
        SetGainAlpha(0);
        return;
    }
    // At an age of 1.75 seconds the alpha is 1 - 0.25 / 0.5 = 0.5; at 2 seconds the branch above
    // has already ended the gain.
    SetGainAlpha(gainAge <= GainShowSeconds ? 1.0f : 1.0f - (gainAge - GainShowSeconds) / GainFadeSeconds);
}

} // namespace Verdalune::UI
