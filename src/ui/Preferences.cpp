/*
 * Holds the player's notation, text size and spend-confirmation choices, backed by whole numbers
 * in the settings store. Awake loads them through the same checks the setters apply, then pushes
 * the text scale to the scene's services. The notation and text size setters raise their events
 * only when the value in force changes. The static formatting functions accept a null Preferences
 * and then write in the Words notation.
 */
#include "ui/Preferences.h"

#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/io/SettingsStore.h"
#include "utils/MoneyFormat.h"
#include "model/ResourceTools.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::UI {

namespace {

// An unlisted percent becomes the first entry, not the nearest: 140 gives 100.
int KnownTextSize(int percent) {
    const auto& sizes = Preferences::TextSizes;
    return std::find(sizes.begin(), sizes.end(), percent) != sizes.end() ? percent : sizes.front();
}

} // namespace

void Preferences::Inject(Engine::Injector& in) { in(_Settings); }

int Preferences::StoredTextSize(const Engine::SettingsStore& settings) {
    return KnownTextSize(settings.GetInt(TextSizeKey, TextSizes.front()));
}

void Preferences::Awake() {
    if (_Settings) {
        notation = Utils::NumberNotationFromInt(_Settings->GetInt(NotationKey, 0));
        textSize = StoredTextSize(*_Settings);
        confirmSpends = _Settings->GetInt(ConfirmSpendsKey, 0) == 1;
    }
    ApplyTextSize();
}

// Turns the percent into a factor, so 125 becomes 1.25; a scene without a text scale is left
// alone.
void Preferences::ApplyTextSize() {
    if (float* scale = scene().services().textScale) *scale = static_cast<float>(textSize) / 100.0f;
}

void Preferences::SetNotation(Utils::NumberNotation value) {
    value = Utils::NumberNotationFromInt(static_cast<int>(value));
    // Written even when the choice is unchanged, so a stored number that was not understood is
    // replaced by the one in force.
    if (_Settings) _Settings->SetInt(NotationKey, static_cast<int>(value));
    if (value == notation) return;
    // Set before the event, because listeners read the notation back while handling it.
    notation = value;
    OnNotationChanged.Invoke();
}

void Preferences::SetTextSize(int percent) {
    percent = KnownTextSize(percent);
    if (_Settings) _Settings->SetInt(TextSizeKey, percent);
    if (percent == textSize) return;
    textSize = percent;
    ApplyTextSize();
    OnTextSizeChanged.Invoke();
}

void Preferences::SetConfirmSpends(bool on) {
    if (_Settings) _Settings->SetInt(ConfirmSpendsKey, on ? 1 : 0);
    confirmSpends = on;
}

std::string Preferences::Amount(const Preferences* preferences, double amount) {
    return Utils::MoneyFormat::Text(amount, NotationOf(preferences));
}

std::string Preferences::IconAmount(const Preferences* preferences, Model::ForestResources resource, double amount,
                                    float iconSize, float countSize, std::string_view colorHex,
                                    std::string_view specialSign) {
    return Utils::ResourceTools::IconAmountFormatted(resource, amount, iconSize, countSize, colorHex, specialSign,
                                                     NotationOf(preferences));
}

std::string Preferences::PlainAmount(const Preferences* preferences, double amount, std::string plain) {
    const Utils::NumberNotation notation = NotationOf(preferences);
    // The negated comparison also keeps NaN plain. 999999 stays plain, while 1000000 and -2000000
    // are rewritten.
    if (notation == Utils::NumberNotation::Words || !(std::abs(amount) >= 1e6)) return plain;
    return Utils::MoneyFormat::Text(amount, notation);
}

} // namespace Verdalune::UI
