/*
 * Coordinates the album's levels by fading panels and swapping what the single go-back button
 * does. Creation fills the list with a card per forest; a chosen card calls back here to load its
 * stories, cross-fade to the book and become the bound card. Going back from the book runs through
 * that card, which calls ShowAlbumList and flies home. The bound card must be set before
 * SwitchedToAlbum, which builds the go-back action from it.
 */
#include "features/album/StoryAlbumView.h"

#include "art/ArtNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"
#include "features/album/AlbumStoryList.h"
#include "features/story/StoryHandler.h"
#include "persistence/PersistData.h"
#include "ui/SoundsManager.h"

namespace Verdalune::UI::Story {

namespace {

// Adds the group on first use, so a panel without one can still be faded.
Engine::CanvasGroup& GroupOf(Engine::GameObject& panel) {
    if (auto* group = panel.GetComponent<Engine::CanvasGroup>()) return *group;
    return panel.AddComponent<Engine::CanvasGroup>();
}

} // namespace

void StoryAlbumView::Inject(Engine::Injector& in) {
    in(_PickerFactory);
    in(_StoryHandler);
    in(_PersistData);
    in(_SoundsManager);
    in(_Assets);
}

void StoryAlbumView::WhenCreated() {
    Engine::RectTransform& list = PickerListParent();
    float cardHeight = 0;
    for (int i = 0; i < Model::ForestTypeCount; ++i) {
        const auto forest = static_cast<Model::ForestType>(i);
        // A forest with no entry in the saved data counts as locked.
        const bool unlocked = _PersistData && _PersistData->GameData.SeenForestType.GetOr(forest, false);
        const std::string picture =
            Art::AlbumPicture(Model::ForestTypeNames[static_cast<std::size_t>(i)], !unlocked);
        AlbumPicker& picker =
            *_PickerFactory->Create(this, forest, _Assets ? _Assets->GetSprite(picture) : nullptr, unlocked);
        picker.gameObject().SetParent(&list.gameObject(), false);
        // Measured on the card itself, so spacing follows the template's size. With cards 200 high
        // and a gap of 50, the card at index 2 sits at -500.
        cardHeight = picker.RTransform().rect().height;
        picker.RTransform().SetLocalPosition({0, -static_cast<float>(i) * (cardHeight + PickerSpacing)});
    }
    // The content has to be as tall as the stacked cards for the list to scroll to the last: eight
    // cards of 200 with gaps of 50 need 2000.
    list.SetSizeDelta({0, Model::ForestTypeCount * (cardHeight + PickerSpacing)});
}

void StoryAlbumView::Show() {
    BasePopUp::Show();
    ShowPanel(_ForestList->gameObject(), PanelFadeSeconds);
}

void StoryAlbumView::Close() {
    BasePopUp::Close();
}

void StoryAlbumView::QuitClicked() {
    PlayCanelSound();
    Close();
}

void StoryAlbumView::PlayCanelSound() {
    if (_SoundsManager) _SoundsManager->PlayCancelSound();
}

void StoryAlbumView::ShowPanel(Engine::GameObject& panel, float animTime, std::function<void()> callback) {
    Engine::CanvasGroup& group = GroupOf(panel);
    // It takes taps while it fades in: a tap lands on what it is on.
    group.SetBlocksRaycasts(true);
    // The callback runs after the fade, as the sequence's last step; an empty one is simply
    // skipped.
    Engine::Tweens::NewSequence(*this)
        .Append(Engine::Tweens::Fade(group, 1, animTime))
        .AppendCallback([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void StoryAlbumView::HidePanel(Engine::GameObject& panel, float animTime, std::function<void()> callback) {
    Engine::CanvasGroup& group = GroupOf(panel);
    // Taps stop before the fade starts, so a panel on its way out can't take one meant for the
    // panel coming in.
    group.SetBlocksRaycasts(false);
    Engine::Tweens::NewSequence(*this)
        .Append(Engine::Tweens::Fade(group, 0, animTime))
        .AppendCallback([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void StoryAlbumView::AlbumChosen(AlbumPicker& picker, Model::ForestType forest) {
    // The book is filled before its panel begins to fade in, so it never appears with the previous
    // forest's pages.
    LoadStories(forest);
    // The list goes as the book comes, together: the book takes taps at once.
    HidePanel(_ForestList->gameObject(), PanelFadeSeconds);
    ShowPanel(_StoriesList->gameObject(), PanelFadeSeconds);
    _GoBackButton->gameObject().SetActive(true);
    _BoundPicker = &picker;
    SwitchedToAlbum();
}

void StoryAlbumView::ShowAlbumList(std::function<void()> callback) {
    _GoBackButton->gameObject().SetActive(false);
    HidePanel(_StoriesList->gameObject(), PanelFadeSeconds);
    // Called at once rather than after a fade, so the card flies home while the book fades out and
    // the list fades in.
    if (callback) callback();
    ShowPanel(_ForestList->gameObject(), PanelFadeSeconds);
}

void StoryAlbumView::SwitchedToZoom(std::function<void()> backCallback) {
    SetGoBackAction(std::move(backCallback));
    // The enlarged card would otherwise stay on screen beside the zoomed page; SwitchedToAlbum
    // shows it again.
    if (_BoundPicker) _BoundPicker->gameObject().SetActive(false);
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

void StoryAlbumView::SwitchedToAlbum() {
    // The action captures this local copy, so it stays tied to the card bound now even if another
    // is bound later.
    AlbumPicker* picker = _BoundPicker;
    SetGoBackAction([picker] {
        if (picker) picker->AnimateToForestList();
    });
    if (picker) picker->gameObject().SetActive(true);
}

Engine::RectTransform& StoryAlbumView::PickerListParent() const {
    return *_ForestList->content();
}

void StoryAlbumView::LoadStories(Model::ForestType album) {
    _StoriesList->SetUpAlbum(_StoryHandler->GetStoryList(album), album);
}

void StoryAlbumView::SetGoBackAction(std::function<void()> action) {
    // The one goBack member holds the current level's subscription, so setting an action replaces
    // the previous level's.
    goBack = _GoBackButton->onClick.Subscribe(std::move(action));
}

} // namespace Verdalune::UI::Story
