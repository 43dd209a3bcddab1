/*
 * Fills a fixed set of eight thumbnails from a bound vector of stories and swaps between that grid
 * and the zoom view. Awake must have made the thumbnails before SetUpAlbum runs, since turning a
 * page rebinds these same objects instead of making new ones. The index of the zoomed story lives
 * here, so the zoom view asks SwitchItem for its neighbours. The two views are swapped through
 * their canvas groups, not by deactivating them, and the book keeps its page meanwhile.
 */
#include "features/album/AlbumStoryList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/album/AlbumZoom.h"
#include "features/album/StoryAlbumView.h"
#include "ui/SoundsManager.h"

#include <string>

namespace Verdalune::UI::Story {

namespace {

// Raycasts go off together with the alpha, because an invisible panel could otherwise still catch
// taps meant for the one shown.
void SetGroup(Engine::GameObject& panel, bool shown) {
    Engine::CanvasGroup* group = panel.GetComponent<Engine::CanvasGroup>();
    if (!group) group = &panel.AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(shown);
}

} // namespace

void AlbumStoryList::Inject(Engine::Injector& in) {
    in(_SoundsManager);
    in(_AlbumItemFactory);
}

void AlbumStoryList::Awake() {
    for (int a = 0; a < 2; ++a) {
        for (int i = 0; i < ItemsPerPage / 2; ++i) {
            AlbumItem& item = *_AlbumItemFactory->Create(this);
            Engine::GameObject& object = item.gameObject();
            object.SetParent(&_AlbumItemParent->gameObject(), false);
            object.SetName("AlbumItem_" + std::to_string(_ItemsOnPage.size()));
            // Where it starts; the grid then keeps the thumbnails in their columns.
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(&object.transform())) {
                const Engine::Vector2 size = rect->Size();
                rect->SetLocalPosition({static_cast<float>(i - 1) * (size.y + Padding),
                                        static_cast<float>(1 - a) * (size.x + Padding)});
            }
            _ItemsOnPage.push_back(&item);
        }
    }
    // The zoom view reads the chosen forest and the zoomed index through this link; without it,
    // ShowStory treats a page as unseen.
    if (_ZoomView) _ZoomView->Init(*this);
    turnRight = _TurnPageRight->onClick.Subscribe([this] { TurnToPage(_CurrentPage + 1); });
    turnLeft = _TurnPageLeft->onClick.Subscribe([this] { TurnToPage(_CurrentPage - 1); });
}

// Keeps the vector's address, not a copy, so the caller's vector must outlive the binding. The
// page count rounds up: 17 stories give 17 / 8 = 2 full pages plus 1 for the rest, while 16 give
// exactly 2.
void AlbumStoryList::SetUpAlbum(const std::vector<Model::StoryModel>& story, Model::ForestType album) {
    _AlbumSize = static_cast<int>(story.size());
    _CurrentPage = 0;
    _BoundStory = &story;
    _PageCount = _AlbumSize / ItemsPerPage + (_AlbumSize % ItemsPerPage != 0 ? 1 : 0);
    chosenAlbum = album;
    TurnToPage(0);
}

void AlbumStoryList::TurnToPage(int index) {
    if (index < 0 || index >= _PageCount || !_BoundStory) return;
    for (int k = 0; k < ItemsPerPage; ++k) {
        AlbumItem& item = *_ItemsOnPage[static_cast<std::size_t>(k)];
        // With 17 stories, index 2 covers stories 16 to 23: only 16 exists, so one thumbnail is
        // bound and the other seven are switched off.
        const int j = index * ItemsPerPage + k;
        item.gameObject().SetActive(j < _AlbumSize);
        if (j < _AlbumSize) item.BindItem((*_BoundStory)[static_cast<std::size_t>(j)], j);
    }
    _TurnPageLeft->SetInteractable(index != 0);
    _TurnPageRight->SetInteractable(index + 1 != _PageCount);
    _CurrentPage = index;
    SetPageNumber();
}

const Model::StoryModel* AlbumStoryList::SwitchItem(int direction) {
    if (!_BoundStory || _AlbumSize == 0) return nullptr;
    const int candidate = _AlbumItemIndex + direction;
    if (candidate >= 0 && candidate < _AlbumSize) _AlbumItemIndex = candidate;
    return &(*_BoundStory)[static_cast<std::size_t>(_AlbumItemIndex)];
}

void AlbumStoryList::SwitchToZoom(const Model::StoryModel& chosenPanel, int index) {
    _ZoomView->ShowStory(chosenPanel);
    SetGroup(_ZoomView->gameObject(), true);
    SetGroup(gameObject(), false);
    // Must be set before the opening animation ends, because its completion enables the arrows
    // from CurrentItemIndex.
    _AlbumItemIndex = index;
    _ZoomView->Animate(true);
    _StoryView->SwitchedToZoom([this] { SwitchToStoryList(); });
}

void AlbumStoryList::SwitchToStoryList() {
    SetGroup(_ZoomView->gameObject(), false);
    SetGroup(gameObject(), true);
    _ZoomView->Animate(false);
    _StoryView->SwitchedToAlbum();
}

void AlbumStoryList::PlaySound() {
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

void AlbumStoryList::SetPageNumber() {
    if (_PageNumber)
        _PageNumber->SetText(std::to_string(_CurrentPage + 1) + " / " + std::to_string(_PageCount));
}

} // namespace Verdalune::UI::Story
