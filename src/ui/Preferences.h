#pragma once
// The player's display and play preferences beyond the sound: how large amounts
// are written, how large the texts are drawn, and whether a large spend asks
// first. Each lives in the settings store under its own key as a whole number,
// read once when the game starts and written on every change; a value a build
// does not understand (or none) reads as the default, so an older settings file
// works here and this one in an older build.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "model/ForestResources.h"
#include "utils/NumberNotation.h"

#include <array>
#include <string>
#include <string_view>

namespace Verdalune::Engine {
class SettingsStore;
}

namespace Verdalune::UI {

class Preferences : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Preferences";

    static constexpr std::string_view NotationKey = "NumberNotation";        // NumberNotation's value
    static constexpr std::string_view TextSizeKey = "TextSize";              // percent
    static constexpr std::string_view ConfirmSpendsKey = "ConfirmLargeSpends"; // 1 asks, else not
    static constexpr std::array<int, 3> TextSizes = {100, 125, 150};

    void Inject(Engine::Injector& in) override;
    void Awake() override;

    Utils::NumberNotation Notation() const { return notation; }
    void SetNotation(Utils::NumberNotation value);
    // Percent of the templates' sizes, one of TextSizes: every label of every
    // scene is laid out that much larger, at once.
    int TextSize() const { return textSize; }
    void SetTextSize(int percent);
    // The text size a settings store holds (one of TextSizes; anything else is 100).
    static int StoredTextSize(const Engine::SettingsStore& settings);
    // Ask before a Max or 1/2 Max purchase and before setting off on a migration.
    bool ConfirmSpends() const { return confirmSpends; }
    void SetConfirmSpends(bool on);

    // Raised after the notation changed: every screen showing an amount writes it again.
    Engine::Event<> OnNotationChanged;
    // Raised after the text size changed.
    Engine::Event<> OnTextSizeChanged;

    // The notation of a screen that may have no preferences (built alone in a test): the default.
    static Utils::NumberNotation NotationOf(const Preferences* preferences) {
        return preferences ? preferences->Notation() : Utils::NumberNotation::Words;
    }
    // An amount, and an amount with its resource's icon, in the chosen notation.
    static std::string Amount(const Preferences* preferences, double amount);
    static std::string IconAmount(const Preferences* preferences, Model::ForestResources resource, double amount,
                                  float iconSize, float countSize, std::string_view colorHex,
                                  std::string_view specialSign);
    // Where the game writes an amount as a plain number (`plain`): kept so in the
    // game's own notation and below a million, else the amount in the notation.
    static std::string PlainAmount(const Preferences* preferences, double amount, std::string plain);

private:
    void ApplyTextSize();

    Engine::SettingsStore* _Settings = nullptr;
    Utils::NumberNotation notation = Utils::NumberNotation::Words;
    int textSize = TextSizes.front();
    bool confirmSpends = false;
};

} // namespace Verdalune::UI
