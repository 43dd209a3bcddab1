#pragma once
// One offered forest: its picture, its name and as much of how it bends the
// economy as the player's forest detail level tells. A tap picks it and frames it.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/ForestModel.h"

#include <string>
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

namespace Verdalune::UI::Reset {

class ForestPicker : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Reset.ForestPicker";

    class Factory : public Engine::PlaceholderFactory<ForestPicker, Model::ForestModel> {};

    static constexpr std::string_view DetailHint = "Upgrade Forest Details to know more!";

    // Set by the template.
    Engine::Text* _ForestName = nullptr;
    Engine::Text* _ForestDetailedInformations = nullptr;
    Engine::Image* _ForestImage = nullptr;
    Engine::Button* _MainButton = nullptr;
    Engine::Image* _SelectionFrame = nullptr;

    void Inject(Engine::Injector& in) override;
    void WhenInjected(Model::ForestModel forestChoice);
    // Name, picture and details, each time it is shown (the detail level may have grown).
    void OnEnable() override;

    void Select(bool selected);
    const Model::ForestModel& BoundForest() const { return _BoundForest; }

    // The modifiers a detail level shows, costs first (empty for a forest without any).
    static std::string DetailText(const Model::ForestModel& forest, int detailLevel);

private:
    void ChangeForest();

    Model::ForestModel _BoundForest;
    Controllers::ResetController* _ResetController = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Engine::AssetStore* _Assets = nullptr;
    Engine::Subscription pressed;
};

} // namespace Verdalune::UI::Reset
