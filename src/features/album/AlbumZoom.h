#pragma once
// One page of the album's book shown large: its picture and text (or the locked
// picture and a word on how to find it), with arrows to the neighbouring pages.
// It grows in when opened and shrinks away when left.

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/di/Container.h"
#include "model/StoryModel.h"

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

namespace Verdalune::UI::Story {

class AlbumStoryList;

class AlbumZoom : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Story.AlbumZoom";

    static constexpr float ZoomSeconds = 0.25f;
    static constexpr std::string_view LockedText = "Explore the forest to know it's story";

    // Set by the template; the arrows run MoveToNext(-1) and MoveToNext(+1).
    Engine::Text* _StoryText = nullptr;
    Engine::Button* _LeftButton = nullptr;
    Engine::Button* _RightButton = nullptr;
    Engine::Image* _ZoomImage = nullptr;

    void Inject(Engine::Injector& in) override;
    void Init(AlbumStoryList& album);
    void ShowStory(const Model::StoryModel& nextStory);
    // Zero or less: the previous page; more: the next.
    void MoveToNext(int direction);
    void Toggle(bool show) { Animate(show); }
    void Animate(bool show);

    const Model::StoryModel* ViewedStory() const { return _ViewedStory; }

private:
    void CheckInteractablesForButtons();
    void ShowArrows(bool shown);

    Core::PersistData* _PersistData = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Engine::AssetStore* _Assets = nullptr;
    AlbumStoryList* _CurrentAlbum = nullptr;
    const Model::StoryModel* _ViewedStory = nullptr;
    Engine::Tween zooming;
};

} // namespace Verdalune::UI::Story
