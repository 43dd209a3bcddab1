#pragma once
// One category button of the filter bar: pressed, it filters the generator list
// to its category, or, when its filter is the one applied, turns it off. Its
// marker takes the category's colour while its filter is applied. A press is
// announced (Pressed); the filter bar listens and applies or lifts the filter.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"

#include <string_view>

namespace Verdalune::Engine {
class Button;
class Image;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class SoundsManager;
}

namespace Verdalune::UI {

class FilterButton : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.FilterButton";

    // Create argument: the category.
    class Factory : public Engine::PlaceholderFactory<FilterButton, Model::Category> {};

    // Set by the template.
    Engine::Button* _MainButton = nullptr;
    Engine::Text* _TextLabel = nullptr;
    Engine::Image* selectedImage = nullptr;

    // Its button pressed (it announces itself): the filter bar turns its filter on,
    // or off when it is Toggled().
    Engine::Event<FilterButton&> Pressed;

    void Inject(Engine::Injector& in) override;
    // Named and labelled after its category, unmarked.
    void WhenCreated(Model::Category category);
    // Listens to its own button.
    void Awake() override;

    void OnClick();
    // Marks it when its category is the one applied (`applied`), unmarks it otherwise.
    void ToggleFilters(Model::Category applied);

    Model::Category category() const { return _Category; }
    bool Toggled() const { return _Toggeled; }

private:
    Model::Category _Category = Model::Category::None;
    bool _Toggeled = false;
    Core::SoundsManager* _SoundsManager = nullptr;
    Engine::Subscription clicks; // its own button
};

} // namespace Verdalune::UI
