#pragma once
// One row of the production summary: a resource's income per second and its
// forest bonus, folding out to list what produces it, each with its rate and
// effectiveness. Hidden while the income is 0; folded each time it shows.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Verdalune::Engine {
class Button;
class Image;
class RectTransform;
class Text;
struct Bitmap;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class PersistData;
class SpritesManager;
} // namespace Verdalune::Core

namespace Verdalune::UI {

class Preferences;

class GeneratorIncomesPanel : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.GeneratorIncomesPanel";

    class Factory : public Engine::PlaceholderFactory<GeneratorIncomesPanel> {};

    using Production = std::vector<std::pair<Model::ForestResources, double>>;

    // Set by the template.
    int DefaultHeight = 240; // folded
    int HeightPerLine = 80;  // per line of the production list
    Engine::Image* _ResourceIcon = nullptr;
    Engine::Image* _ArrowImg = nullptr;
    const Engine::Bitmap* _ArrowDown = nullptr;
    const Engine::Bitmap* _ArrowUp = nullptr;
    Engine::Text* _Income = nullptr;
    Engine::Text* _ResourceName = nullptr;
    Engine::Text* _TotalBonusAmount = nullptr;
    Engine::Text* productionList = nullptr;
    Engine::Button* mainButton = nullptr; // folds and unfolds

    Model::ForestResources DisplayResource() const { return displayResource; }
    // Set by the summary; the row is named after it.
    void SetDisplayResource(Model::ForestResources resource);

    void Inject(Engine::Injector& in) override;
    // Its button folds and unfolds it.
    void Awake() override;
    // Folded.
    void OnEnable() override;

    void DisplayData(double income, const Production& production);
    void ToggleView();

    bool Unfolded() const { return _ShowCosts; }
    int UnfoldedHeight() const { return _UnfoldedHeight; }

private:
    void SetHeight(Engine::RectTransform* rect, int height);

    Preferences* _Preferences = nullptr;

    Core::SpritesManager* _SpriteProvider = nullptr;
    Core::PersistData* _PersistData = nullptr;
    bool _ShowCosts = false;
    Engine::RectTransform* _RTransform = nullptr;
    Engine::RectTransform* _ProductionTranform = nullptr;
    int _UnfoldedHeight = 0;
    Model::ForestResources displayResource = Model::ForestResources::None;
    Engine::Subscription clicks;
};

} // namespace Verdalune::UI
