#pragma once
// One forest's card in the album's list. A card of a forest never visited shows
// its greyed picture and a lock and takes no press; pressed, a card flies to the
// top of the window, grows, and its forest's book opens below it. Going back
// flies it home to its place in the list.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"

#include <string_view>

namespace Verdalune::Engine {
class Button;
class Image;
class LayoutElement;
class RectTransform;
class Text;
struct Bitmap;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class SoundsManager;
}

namespace Verdalune::UI::Story {

class StoryAlbumView;

class AlbumPicker : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Story.AlbumPicker";

    // Create arguments: the album, the forest, its picture, whether it was visited.
    class Factory : public Engine::PlaceholderFactory<AlbumPicker, StoryAlbumView*, Model::ForestType,
                                                      const Engine::Bitmap*, bool> {};

    static constexpr float MoveSeconds = 0.3f, ScaleSeconds = 0.4f;
    static constexpr float ChosenScale = 1.3f;

    // Set by the template.
    Engine::LayoutElement* _LayoutElement = nullptr; // on the card itself
    Engine::Image* _ForestImage = nullptr;
    Engine::Button* _MainButton = nullptr;
    Engine::Text* _ForestName = nullptr;
    Engine::Image* _NameBackground = nullptr;
    Engine::Image* _LockImage = nullptr;

    void Inject(Engine::Injector& in) override;
    void WhenInjected(StoryAlbumView* parent, Model::ForestType forestType,
                      const Engine::Bitmap* forestGraphic, bool unlocked);
    void Awake() override;

    // Back to the list: the book fades, the card flies home.
    void AnimateToForestList();

    Model::ForestType Forest() const { return _BoundForest; }
    Engine::RectTransform& RTransform() const { return *_RTransform; }

private:
    void ButtonClicked();
    void AnimateToAlbumView();
    void FlyHome();
    void Landed();

    StoryAlbumView* _ParentView = nullptr;
    Model::ForestType _BoundForest = Model::ForestType::Regular;
    // Where it sat under the pivot before flying to the pivot's origin.
    Engine::Vector2 _SavedPosition{};
    Engine::RectTransform* _RTransform = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Engine::Subscription pressed;
};

} // namespace Verdalune::UI::Story
