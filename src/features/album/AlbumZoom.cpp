/*
 * Shows one page of the open book at full size and steps to its neighbours. The book owns the
 * current index: an arrow asks it to switch pages, shows the page it returns, and then refreshes
 * the arrows from the new index. Init must supply the book first; without one, pages show as
 * locked and the arrows do nothing.
 */
#include "features/album/AlbumZoom.h"

#include "art/ArtNames.h"
#include "engine/core/GameObject.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/album/AlbumProgress.h"
#include "features/album/AlbumStoryList.h"
#include "persistence/PersistData.h"
#include "ui/SoundsManager.h"

namespace Verdalune::UI::Story {

void AlbumZoom::Inject(Engine::Injector& in) {
    in(_PersistData);
    in(_SoundsManager);
    in(_Assets);
}

void AlbumZoom::Init(AlbumStoryList& album) {
    _CurrentAlbum = &album;
}

void AlbumZoom::ShowStory(const Model::StoryModel& nextStory) {
    const bool seen =
        _CurrentAlbum && SeenInAlbum(_PersistData->GameData, _CurrentAlbum->ChosenAlbum(), nextStory.Id);
    const std::string_view picture = seen ? std::string_view(nextStory.ImageName) : Art::AlbumItemLocked;
    _ZoomImage->SetSprite(_Assets ? _Assets->GetSprite(picture) : nullptr);
    _StoryText->SetText(seen ? nextStory.Description : std::string(LockedText));
    // Only the address is kept, so the story must outlive its time on view.
    _ViewedStory = &nextStory;
}

void AlbumZoom::MoveToNext(int direction) {
    if (!_CurrentAlbum) return;
    // Any direction becomes a single step: 0 and -3 both go back one page, 5 goes forward one.
    if (const Model::StoryModel* page = _CurrentAlbum->SwitchItem(direction <= 0 ? -1 : 1)) ShowStory(*page);
    CheckInteractablesForButtons();
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

void AlbumZoom::Animate(bool show) {
    // Only the latest zoom moves the view (and shows the arrows when it ends).
    zooming.Kill();
    if (show) {
        // The arrows come with the page, so a tap while it grows reaches them.
        CheckInteractablesForButtons();
        ShowArrows(true);
        // Starts at 60 percent rather than zero; OutBack then overshoots full size slightly before
        // settling at 1.
        transform().SetLocalScale({0.6f, 0.6f});
        zooming = Engine::Tweens::Scale(transform(), 1, ZoomSeconds).SetEase(Engine::Ease::OutBack);
    } else {
        // The arrows go before the shrinking starts, so no tap can turn the page on the way out.
        ShowArrows(false);
        CheckInteractablesForButtons();
        // An opening cut short may have left any scale, so the shrink starts from full size.
        transform().SetLocalScale({1, 1});
        zooming = Engine::Tweens::Scale(transform(), 0, ZoomSeconds);
    }
}

void AlbumZoom::CheckInteractablesForButtons() {
    if (!_CurrentAlbum) return;
    const int index = _CurrentAlbum->CurrentItemIndex();
    // In a book of 12 pages, the left arrow is off at index 0 and the right one at index 11.
    _LeftButton->SetInteractable(index != 0);
    _RightButton->SetInteractable(index + 1 != _CurrentAlbum->CurrentAlbumSize());
}

void AlbumZoom::ShowArrows(bool shown) {
    _LeftButton->gameObject().SetActive(shown);
    _RightButton->gameObject().SetActive(shown);
}

} // namespace Verdalune::UI::Story
