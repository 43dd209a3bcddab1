#pragma once
// One permanent upgrade on sale during a migration: what it gives, the forests
// it concerns, its price in reset points (green while affordable, black when
// not) and the buy button.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/UpgradeOffer.h"
#include "model/UpgradeType.h"

#include <array>
#include <string_view>

namespace Verdalune::Engine {
class AssetStore;
class Button;
class Image;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class PersistData;
class SoundsManager;
} // namespace Verdalune::Core

namespace Verdalune::Controllers {
class ResetController;
}

namespace Verdalune::UI {
class Preferences;
}

namespace Verdalune::UI::Reset {

class UpgradePicker : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Reset.UpgradePicker";

    class Factory : public Engine::PlaceholderFactory<UpgradePicker, Model::UpgradeType> {};

    static constexpr int ForestSlots = 8;

    // Set by the template.
    Engine::Text* _Cost = nullptr;
    Engine::Text* _ResourceCount = nullptr;
    Engine::Text* _Title = nullptr;
    Engine::Text* _Description = nullptr;
    Engine::Text* _ResourceName = nullptr;
    Engine::Button* _UpgradeButton = nullptr;
    std::array<Engine::Image*, ForestSlots> _ForestsInUpgradeList{};
    Engine::Text* _allText = nullptr;

    void Inject(Engine::Injector& in) override;
    // The kind comes first: it is what the factory is given.
    void WhenCreated(Model::UpgradeType type, Controllers::ResetController* controller, Core::PersistData* data);
    void OnEnable() override;

    // The offer's texts, price colour and whether it can be bought now.
    void Refresh();
    Model::UpgradeType Type() const { return _UpgradeType; }

private:
    void UpgradeClicked();
    void SetUpConernsForests(const Model::UpgradeOffer& offer);
    const Model::UpgradeOffer* Offer() const;
    bool CanBuy() const;

    Model::UpgradeType _UpgradeType = Model::UpgradeType::GENERATOR;
    Controllers::ResetController* _Controller = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Preferences* _Preferences = nullptr;
    Engine::AssetStore* _Assets = nullptr;
    Engine::Subscription clicked;
};

} // namespace Verdalune::UI::Reset
