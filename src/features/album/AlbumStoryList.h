#pragma once
// The album's book of one forest: eight thumbnails a page, in two columns, the
// page-turning arrows and the page count; a thumbnail opens the zoom view of its
// page, and going back from there returns to the same book page.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "features/album/AlbumItem.h"
#include "model/ForestResources.h"
#include "model/StoryModel.h"

#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class Button;
class GridLayoutGroup;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class SoundsManager;
}

namespace Verdalune::UI::Story {

class AlbumZoom;
class StoryAlbumView;

class AlbumStoryList : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Story.AlbumStoryList";

    static constexpr int ItemsPerPage = 8;
    static constexpr int ItemColumns = 2;
    static constexpr float Padding = 30;

    // Set by the template; the arrows' presses also click (PlaySound).
    Engine::GridLayoutGroup* _AlbumItemParent = nullptr;
    AlbumZoom* _ZoomView = nullptr;
    StoryAlbumView* _StoryView = nullptr;
    Engine::Button* _TurnPageRight = nullptr;
    Engine::Button* _TurnPageLeft = nullptr;
    // "page / pages" under the thumbnails.
    Engine::Text* _PageNumber = nullptr;

    void Inject(Engine::Injector& in) override;
    // Makes the eight thumbnails and wires the arrows.
    void Awake() override;

    // Binds the book to a forest's pages and opens it at its first page.
    void SetUpAlbum(const std::vector<Model::StoryModel>& story, Model::ForestType album);
    // Shows book page `index` (from 0); an index outside the book is ignored.
    void TurnToPage(int index);
    // The page `direction` steps from the one zoomed (the same page past either
    // end), which becomes the one zoomed; null before a book is bound.
    const Model::StoryModel* SwitchItem(int direction);
    void SwitchToZoom(const Model::StoryModel& chosenPanel, int index);
    // Back from the zoom to the book.
    void SwitchToStoryList();
    void PlaySound();

    int CurrentAlbumSize() const { return _AlbumSize; }
    int CurrentItemIndex() const { return _AlbumItemIndex; }
    int PageCount() const { return _PageCount; }
    int CurrentPage() const { return _CurrentPage; }
    Model::ForestType ChosenAlbum() const { return chosenAlbum; }
    const std::vector<AlbumItem*>& ItemsOnPage() const { return _ItemsOnPage; }

private:
    void SetPageNumber();

    Core::SoundsManager* _SoundsManager = nullptr;
    AlbumItem::Factory* _AlbumItemFactory = nullptr;
    std::vector<AlbumItem*> _ItemsOnPage;
    const std::vector<Model::StoryModel>* _BoundStory = nullptr;
    int _AlbumSize = 0;
    int _AlbumItemIndex = 0;
    int _PageCount = 0;
    int _CurrentPage = 0;
    Model::ForestType chosenAlbum = Model::ForestType::Regular;
    Engine::Subscription turnRight, turnLeft;
};

} // namespace Verdalune::UI::Story
