#pragma once
// The story album: a window with three levels. First a scrolling list of the
// eight forests, one card each (locked for forests never visited); a card opens
// that forest's book, eight thumbnails a page (locked ones for pages not seen
// yet); a thumbnail opens the page large, with arrows to its neighbours. The
// one go-back button climbs a level. The album only reads the game state: every
// opening builds a new window that starts at the forest list.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "features/album/AlbumPicker.h"
#include "model/ForestResources.h"
#include "ui/BasePopUp.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class AssetStore;
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class PersistData;
class SoundsManager;
class StoryHandler;
} // namespace Verdalune::Core

namespace Verdalune::UI::Story {

class AlbumStoryList;

class StoryAlbumView : public BasePopUp {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Story.StoryAlbumView";

    class Factory : public Engine::PlaceholderFactory<StoryAlbumView> {};

    // How long a level takes to fade out or in.
    static constexpr float PanelFadeSeconds = 0.25f;
    // Between two forest cards in the list.
    static constexpr float PickerSpacing = 50;

    // Set by the template; the window's close button runs QuitClicked.
    Engine::Button* _GoBackButton = nullptr;
    // Where the chosen forest's card waits while its book is open.
    Engine::Transform* _AlbumPickerPivot = nullptr;
    Engine::ScrollRect* _ForestList = nullptr;
    AlbumStoryList* _StoriesList = nullptr;

    void Inject(Engine::Injector& in) override;
    // Builds the forest list from the forests seen so far.
    void WhenCreated();
    // Fades the forest list in.
    void Show() override;
    void Close() override;

    void QuitClicked();
    void PlayCanelSound();

    // Fades a panel (an object with a canvas group) in, taking taps from the start,
    // then runs the callback; HidePanel stops its taps at once, then fades it out.
    void ShowPanel(Engine::GameObject& panel, float animTime, std::function<void()> callback = {});
    void HidePanel(Engine::GameObject& panel, float animTime, std::function<void()> callback = {});

    // A card was chosen (it flies to the pivot meanwhile): its forest's book opens.
    void AlbumChosen(AlbumPicker& picker, Model::ForestType forest);
    // Back from a book to the list; the callback flies the card home.
    void ShowAlbumList(std::function<void()> callback);
    // The zoom opened: the go-back button now runs `backCallback`.
    void SwitchedToZoom(std::function<void()> backCallback);
    // The book is the level shown: the go-back button flies its card home.
    void SwitchedToAlbum();

    Engine::Transform& PickerAlbumParent() const { return *_AlbumPickerPivot; }
    Engine::RectTransform& PickerListParent() const;
    // The card of the open book, or null.
    AlbumPicker* BoundPicker() const { return _BoundPicker; }

private:
    void LoadStories(Model::ForestType album);
    void SetGoBackAction(std::function<void()> action);

    AlbumPicker::Factory* _PickerFactory = nullptr;
    Core::StoryHandler* _StoryHandler = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Engine::AssetStore* _Assets = nullptr;
    AlbumPicker* _BoundPicker = nullptr;
    Engine::Subscription goBack;
};

} // namespace Verdalune::UI::Story
