/*
 * Binds one story page to a thumbnail: picks its picture and points the button at the parent's
 * zoom view. WhenCreated must run before BindItem, which uses the parent and the saved data
 * unchecked.
 */
#include "features/album/AlbumItem.h"

#include "art/ArtNames.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "features/album/AlbumProgress.h"
#include "features/album/AlbumStoryList.h"
#include "persistence/PersistData.h"

namespace Verdalune::UI::Story {

void AlbumItem::Inject(Engine::Injector& in) {
    in(_Assets);
}

void AlbumItem::WhenCreated(AlbumStoryList* parent, Core::PersistData& data) {
    _Parent = parent;
    _PersistData = &data;
}

void AlbumItem::BindItem(const Model::StoryModel& model, int index) {
    const bool seen = SeenInAlbum(_PersistData->GameData, _Parent->ChosenAlbum(), model.Id);
    _StoryImage->SetSprite(
        _Assets ? _Assets->GetSprite(seen ? std::string_view(model.ImageName) : Art::AlbumItemLocked)
                : nullptr);
    // Replaces what an earlier page bound to this thumbnail.
    const Model::StoryModel* page = &model;
    // The handler keeps the model's address, not a copy, so the model must outlive this binding; a
    // temporary would leave the next press with a dangling pointer.
    pressed = _ItemButton->onClick.Subscribe([this, page, index] { _Parent->SwitchToZoom(*page, index); });
    _ItemIndex = index;
}

} // namespace Verdalune::UI::Story
