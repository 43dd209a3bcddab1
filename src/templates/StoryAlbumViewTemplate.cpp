// The story album's window: the album is a book. The list shows one card per
// forest (AlbumPickerTemplate.cpp); the chosen card waits at the top while its
// book is open below it, eight framed photographs (AlbumItemTemplate.cpp) a page
// in two columns with the page-turning arrows and the page count under them; a
// photo opens as a large page of its own with arrows to its neighbours.

#include "art/ArtNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "features/album/AlbumPicker.h"
#include "features/album/AlbumStoryList.h"
#include "features/album/AlbumZoom.h"
#include "features/album/StoryAlbumView.h"
#include "templates/AlbumLook.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

namespace {

using AlbumLook::PhotoHeight;
using AlbumLook::PhotoWidth;
using AlbumLook::PickerHeight;
using AlbumLook::PickerWidth;
using UI::Story::AlbumPicker;

// The window's card, and its content below the title.
constexpr float CardWidth = 1016, CardHeight = 1800;
constexpr float ContentWidth = CardWidth - 2 * Theme::Padding;
// The chosen forest card grows at the top of the content.
constexpr float ChosenHeight = PickerHeight * AlbumPicker::ChosenScale;
constexpr float BookTop = ChosenHeight + Theme::Gap + 8;
// The book: a wood cover, a parchment page on it, the photos in a grid, the arrows below.
constexpr float CoverInset = 18, PageTop = 36, NavHeight = 96, NavBottom = 24;
constexpr float ArrowButton = 96, SpineWidth = 40;
// The zoomed page: the picture across it, the text under it, the arrows at its foot.
constexpr float ZoomHeight = 1400;

static_assert(PickerWidth * AlbumPicker::ChosenScale <= ContentWidth,
              "the chosen card fits across the window");
static_assert(PageTop + 4 * PhotoHeight + 3 * UI::Story::AlbumStoryList::Padding + Theme::Gap + NavHeight +
                      NavBottom + 2 * CoverInset <=
                  CardHeight - 2 * Theme::Padding - 80 - Theme::Gap - BookTop,
              "four rows of photos and the arrows fit in the book");

constexpr Theme::PanelLook BookPageLook{
    Theme::Hex(0xF8F2E0), Theme::Hex(0xE9DFC4), 22, false, Theme::Hex(0xD9CBA6), 3};
constexpr Theme::TextLook PageCountText{Theme::TextHeading, Theme::Moss, true, Theme::TextAlign::Center};
constexpr Theme::TextLook ZoomText{42, Theme::Moss, false, Theme::TextAlign::Center,
                                   Theme::TextVAlign::Middle};
// Hidden until the code fades it in.
Engine::CanvasGroup& Faded(Engine::GameObject& panel) {
    auto& group = panel.AddComponent<Engine::CanvasGroup>();
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);
    return group;
}

// A round wood button with one of the white arrows; at an end it fades to a pale ghost.
Engine::Button& ArrowButtonOf(Engine::GameObject& parent, std::string name, const Kit::Place& place,
                              std::string_view arrow) {
    Engine::Button& button =
        Kit::RoundButton(parent, std::move(name), place, Kit::Sprite(parent, Art::ForestUiAtlas, arrow))
            .button;
    button.tints().disabled = {0.66f, 0.62f, 0.56f, 0.32f};
    return button;
}

} // namespace

void BuildStoryAlbumView(Engine::GameObject& root) {
    auto& view = root.AddComponent<UI::Story::StoryAlbumView>();
    // The title grows with the player's text size; the card by as much, so the book keeps its room.
    Kit::PopUpShell shell = Kit::PopUp(root, "Story Album", {CardWidth, CardHeight + 80 * (Kit::TextScale(root) - 1)});
    Kit::OnClick(*shell.closeButton, [&view] { view.QuitClicked(); });
    Engine::GameObject& card = shell.card->gameObject();
    Engine::GameObject& content = *shell.content;

    // In the card's left corner, across from the close button; shown while a book or a page is open.
    view._GoBackButton = &ArrowButtonOf(card, "_GoBackButton",
                                        Kit::Place::TopLeft(Theme::Padding - 8, Theme::Padding - 8,
                                                            Theme::CloseButtonSize, Theme::CloseButtonSize),
                                        Art::ArrowLeft);
    view._GoBackButton->gameObject().SetActive(false);

    // The forest cards (placed by the view, one under the other).
    Kit::ScrollView forests = Kit::Scroll(content, "_ForestList", Kit::Place::Fill());
    Faded(forests.viewport.gameObject());
    view._ForestList = &forests.scroll;

    // The book.
    Engine::GameObject& book = Kit::Box(content, "_StoriesList", Kit::Place::Fill(0, BookTop, 0, 0));
    auto& list = book.AddComponent<UI::Story::AlbumStoryList>();
    Faded(book);
    Kit::Panel(book, "Cover", Kit::Place::Fill(), Theme::WoodLook).SetRaycastTarget(false);
    Engine::Image& page = Kit::Panel(
        book, "Page", Kit::Place::Fill(CoverInset, CoverInset, CoverInset, CoverInset), BookPageLook);
    // An open book: the fold between its two pages runs between the two columns of photos.
    // It stops above the arrows and the page count.
    constexpr float foldTop = Theme::Gap, foldBottom = NavBottom + NavHeight + Theme::Gap;
    const auto fold = [](float width) {
        return Kit::Place{
            {0.5f, 0}, {0.5f, 1}, {0, (foldBottom - foldTop) / 2}, {width, -(foldTop + foldBottom)}};
    };
    Kit::Panel(page.gameObject(), "Spine", fold(SpineWidth),
               {Theme::Hex(0x8A5A36, 0.10f), Theme::Hex(0x8A5A36, 0.22f), 0})
        .SetRaycastTarget(false);
    Kit::Panel(page.gameObject(), "Fold", fold(3),
               {Theme::Hex(0x8A5A36, 0.45f), Theme::Hex(0x8A5A36, 0.45f), 0})
        .SetRaycastTarget(false);
    Engine::GameObject& photos =
        Kit::Box(page.gameObject(), "_AlbumItemParent",
                 Kit::Place::Fill(0, PageTop, 0, NavBottom + NavHeight + Theme::Gap));
    auto& grid = photos.AddComponent<Engine::GridLayoutGroup>();
    grid.cellSize = {PhotoWidth, PhotoHeight};
    grid.spacing = {UI::Story::AlbumStoryList::Padding, UI::Story::AlbumStoryList::Padding};
    grid.constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = UI::Story::AlbumStoryList::ItemColumns;
    grid.childAlignment = Engine::ChildAlignment::UpperCenter;
    list._AlbumItemParent = &grid;
    Engine::GameObject& nav =
        Kit::Box(page.gameObject(), "Navigation", Kit::Place::Bottom(NavBottom, 560, NavHeight));
    list._TurnPageLeft =
        &ArrowButtonOf(nav, "_TurnPageLeft", Kit::Place::Left(0, ArrowButton, ArrowButton), Art::ArrowLeft);
    list._TurnPageRight = &ArrowButtonOf(nav, "_TurnPageRight",
                                         Kit::Place::Right(0, ArrowButton, ArrowButton), Art::ArrowRight);
    list._PageNumber =
        &Kit::Label(nav, "_PageNumber", Kit::Place::Fill(ArrowButton, 0, ArrowButton, 0), "", PageCountText);
    for (Engine::Button* arrow : {list._TurnPageLeft, list._TurnPageRight})
        Kit::OnClick(*arrow, [&list] { list.PlaySound(); });
    list._StoryView = &view;
    view._StoriesList = &list;

    // A page lifted out of the book, in the middle of the window.
    Engine::Image& zoomPage =
        Kit::Panel(content, "_ZoomView", Kit::Place::Centre(ContentWidth, ZoomHeight), Theme::PopUpCardLook);
    Engine::GameObject& zoomObject = zoomPage.gameObject();
    auto& zoom = zoomObject.AddComponent<UI::Story::AlbumZoom>();
    Faded(zoomObject);
    zoomObject.transform().SetLocalScale({0, 0});
    constexpr float pictureWidth = ContentWidth - 2 * Theme::Padding,
                    pictureHeight = pictureWidth * 300 / 480;
    zoom._ZoomImage = &Kit::Icon(zoomObject, "_ZoomImage",
                                 Kit::Place::Top(Theme::Padding, pictureWidth, pictureHeight), nullptr);
    zoom._StoryText =
        &Kit::Label(zoomObject, "_StoryText",
                    Kit::Place::Fill(Theme::Padding * 2, Theme::Padding * 2 + pictureHeight,
                                     Theme::Padding * 2, Theme::Padding * 1.5f + Theme::RoundButtonSize),
                    "", ZoomText);
    zoom._LeftButton = &ArrowButtonOf(zoomObject, "_LeftButton",
                                      Kit::Place::BottomLeft(Theme::Padding, Theme::Padding,
                                                             Theme::RoundButtonSize, Theme::RoundButtonSize),
                                      Art::ArrowLeft);
    zoom._RightButton =
        &ArrowButtonOf(zoomObject, "_RightButton",
                       Kit::Place::BottomRight(Theme::Padding, Theme::Padding, Theme::RoundButtonSize,
                                               Theme::RoundButtonSize),
                       Art::ArrowRight);
    Kit::OnClick(*zoom._LeftButton, [&zoom] { zoom.MoveToNext(-1); });
    Kit::OnClick(*zoom._RightButton, [&zoom] { zoom.MoveToNext(1); });
    list._ZoomView = &zoom;

    // Last: the chosen card flies over the fading list to the top of the content.
    view._AlbumPickerPivot = &Kit::Box(content, "_AlbumPickerPivot", Kit::Place::Top(0, 0, 0)).transform();
}

} // namespace Verdalune::Templates
