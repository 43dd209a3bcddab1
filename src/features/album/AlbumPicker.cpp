/*
 * Drives a forest card between two parents: the scrolling list and the pivot above the open book.
 * A press reparents the card, flies and enlarges it, and tells the album view to open the book;
 * going back runs the same flight in reverse and then restores the card's list slot. The button
 * stays disabled from the press until the landing, so a card can't be chosen twice.
 */
#include "features/album/AlbumPicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/album/StoryAlbumView.h"
#include "model/Extensions.h"
#include "ui/SoundsManager.h"

namespace Verdalune::UI::Story {

void AlbumPicker::Inject(Engine::Injector& in) {
    in(_SoundsManager);
}

void AlbumPicker::WhenInjected(StoryAlbumView* parent, Model::ForestType forestType,
                               const Engine::Bitmap* forestGraphic, bool unlocked) {
    _ParentView = parent;
    _BoundForest = forestType;
    gameObject().SetName("AlbumPicker_" + Utils::Extensions::Readable(forestType));
    _ForestImage->SetSprite(forestGraphic);
    _ForestName->SetText(Utils::Extensions::Description(forestType));
    _NameBackground->gameObject().SetActive(unlocked);
    _LockImage->gameObject().SetActive(!unlocked);
    pressed = _MainButton->onClick.Subscribe(this, &AlbumPicker::ButtonClicked);
    _MainButton->SetInteractable(unlocked);
}

void AlbumPicker::Awake() {
    // RTransform() dereferences this pointer, so the card's object must carry a RectTransform.
    _RTransform = dynamic_cast<Engine::RectTransform*>(&transform());
}

void AlbumPicker::ButtonClicked() {
    AnimateToAlbumView();
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

void AlbumPicker::AnimateToAlbumView() {
    if (_LayoutElement) _LayoutElement->ignoreLayout = true;
    _MainButton->SetInteractable(false);
    gameObject().SetParent(&_ParentView->PickerAlbumParent().gameObject(), true);
    // Read after the reparenting, so it is in the pivot's space. FlyHome moves within that same
    // space, which is why the card goes back under the list only once it has landed.
    _SavedPosition = transform().LocalPosition();
    Engine::Tweens::LocalMove(transform(), {0, 0}, MoveSeconds).SetEase(Engine::Ease::InSine);
    Engine::Tweens::Scale(transform(), ChosenScale, ScaleSeconds);
    // The book opens as the card flies: it takes taps at once.
    _ParentView->AlbumChosen(*this, _BoundForest);
}

void AlbumPicker::AnimateToForestList() {
    _ParentView->ShowAlbumList([this] { FlyHome(); });
    if (_SoundsManager) _SoundsManager->PlayCancelSound();
}

void AlbumPicker::FlyHome() {
    // Landing follows the 0.3-second move, not the 0.4-second scaling, so the card is still
    // shrinking for its last 0.1 seconds in the list.
    Engine::Tweens::LocalMove(transform(), _SavedPosition, MoveSeconds)
        .SetEase(Engine::Ease::InSine)
        .OnComplete([this] { Landed(); });
    Engine::Tweens::Scale(transform(), 1, ScaleSeconds);
}

void AlbumPicker::Landed() {
    gameObject().SetParent(&_ParentView->PickerListParent().gameObject(), true);
    // The view creates the cards in enum order, so the forest's value is also its slot: value 2
    // returns to index 2.
    gameObject().SetSiblingIndex(static_cast<std::size_t>(_BoundForest));
    if (_LayoutElement) _LayoutElement->ignoreLayout = false;
    _MainButton->SetInteractable(true);
}

} // namespace Verdalune::UI::Story
