#pragma once
// One thumbnail of the album's book: the page's picture when the page was seen
// in that forest, the locked picture otherwise. Either way a press opens it
// large.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/StoryModel.h"

#include <string_view>

namespace Verdalune::Engine {
class AssetStore;
class Button;
class Image;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class PersistData;
}

namespace Verdalune::UI::Story {

class AlbumStoryList;

class AlbumItem : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Story.AlbumItem";

    // Create argument: the book it belongs to.
    class Factory : public Engine::PlaceholderFactory<AlbumItem, AlbumStoryList*> {};

    // Set by the template.
    Engine::Image* _StoryImage = nullptr;
    Engine::Button* _ItemButton = nullptr;

    void Inject(Engine::Injector& in) override;
    void WhenCreated(AlbumStoryList* parent, Core::PersistData& data);

    // Shows `model`, the page at `index` of the book's forest; a press now opens it.
    void BindItem(const Model::StoryModel& model, int index);
    int ItemIndex() const { return _ItemIndex; }

private:
    Core::PersistData* _PersistData = nullptr;
    AlbumStoryList* _Parent = nullptr;
    Engine::AssetStore* _Assets = nullptr;
    int _ItemIndex = 0;
    Engine::Subscription pressed;
};

} // namespace Verdalune::UI::Story
