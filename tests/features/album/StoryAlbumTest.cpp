/*
 * Drives the story album in the composed game, mostly by taps on its own buttons and by direct
 * calls where a disabled arrow would stop a tap. AlbumGame goes down the levels in order: Open
 * gives the window, OpenBook needs that window, and TapThumbnail needs the book. Each of these
 * helpers waits out the animation it starts, so the checks after it read settled alphas, parents
 * and positions. Which pages count as seen comes from StoryProgress in the game's data or in a
 * save written beforehand, so the tests fill it before they open a book.
 */
#include "../../support/Look.h"
#include "../../support/StaticEvents.h"
#include "../../support/StoryGame.h"
#include "art/ArtNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "features/album/AlbumItem.h"
#include "features/album/AlbumPicker.h"
#include "features/album/AlbumStoryList.h"
#include "features/album/AlbumZoom.h"
#include "features/album/StoryAlbumView.h"
#include "persistence/SaveFileStore.h"
#include "persistence/SaveSerializer.h"
#include "ui/AlbumButton.h"
#include "ui/PopUpController.h"
#include "ui/SoundsManager.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Verdalune;
using Model::ForestType;
using UI::Story::AlbumPicker;
using UI::Story::AlbumStoryList;
using UI::Story::AlbumZoom;
using UI::Story::StoryAlbumView;

namespace {

// A level fading out and the next fading in, with the card's flight: all over by then.
constexpr double LevelChange = AlbumPicker::MoveSeconds + 2 * StoryAlbumView::PanelFadeSeconds + 0.1;

// The composed game, the album button in the main panel's top bar.
struct AlbumGame : Testing::StoryGame {
    // The setup is passed on so that a test can start from a data directory that already holds a
    // save.
    explicit AlbumGame(Testing::TestGame::Setup setup = {}) : StoryGame(setup) {}

    // Expects exactly one window more than before and takes the last in the controller's list as
    // the new one. The extra 0.05 s carries the wait past the end of the fade, so the alphas are
    // final on return.
    StoryAlbumView& Open() {
        const std::size_t before = Windows().size();
        EXPECT_TRUE(View().Tap(*View().Find("Canvas/Root/MainPanelController/AlbumButton/openAlbumButton")));
        EXPECT_EQ(Windows().size(), before + 1);
        View().Seconds(StoryAlbumView::PanelFadeSeconds + 0.05);
        return *dynamic_cast<StoryAlbumView*>(Windows().back());
    }
    std::vector<UI::BasePopUp*> Windows() { return game.Get<UI::PopUpController>().OpenWindows(); }

    static Engine::GameObject& Named(Engine::GameObject& under, std::string_view name) {
        return Testing::Named(under, name);
    }
    // The search starts at the window, not at the list, because an opened card moves to another
    // parent; the name finds it in both places.
    static AlbumPicker& Card(StoryAlbumView& view, ForestType forest) {
        return *Named(view.gameObject(),
                      "AlbumPicker_" + std::string(Model::ForestTypeNames[static_cast<int>(forest)]))
                    .GetComponent<AlbumPicker>();
    }
    // Opens a forest's book by tapping its card.
    AlbumStoryList& OpenBook(StoryAlbumView& view, ForestType forest) {
        EXPECT_TRUE(View().Tap(Card(view, forest)._MainButton->gameObject()));
        View().Seconds(LevelChange);
        return *view._StoriesList;
    }
    // The slot counts from 0 within the page on show, not within the whole book: slot 1 on the
    // second page is story 10.
    void TapThumbnail(AlbumStoryList& book, int slot) {
        EXPECT_TRUE(
            View().Tap(book.ItemsOnPage().at(static_cast<std::size_t>(slot))->_ItemButton->gameObject()));
        View().Seconds(AlbumZoom::ZoomSeconds + 0.05);
    }
    // Asks only that a tap can reach the button, not that the button reacts. Tests also press
    // locked cards and disabled arrows with it and then check that nothing moved.
    void Press(Engine::Button& button) {
        const std::optional<Engine::Vector2> at = View().Tap(button.gameObject());
        EXPECT_TRUE(at) << button.gameObject().Path();
    }
    // Adds to the progress set directly, without playing the story, so CurrentStory stays as it
    // was.
    void See(ForestType forest, std::initializer_list<int> ids) {
        for (int id : ids)
            Data().StoryProgress[forest].Add(id);
    }

    static float Alpha(Engine::Component& panel) {
        return panel.GetComponent<Engine::CanvasGroup>()->alpha();
    }
    // Counts active thumbnails only, as a short last page may leave slots switched off in the list
    // it is given.
    static int VisibleThumbnails(AlbumStoryList& book) {
        int n = 0;
        for (UI::Story::AlbumItem* item : book.ItemsOnPage())
            n += item->gameObject().activeSelf();
        return n;
    }
};

} // namespace

TEST(StoryAlbum, ForestsNeverVisitedAreLockedCardsThatTakeNoPress) {
    AlbumGame g;
    StoryAlbumView& view = g.Open();
    Engine::RectTransform& list = view.PickerListParent();
    // An assertion, because the loop below fetches children by index and has no use for a shorter
    // list.
    ASSERT_EQ(list.gameObject().childCount(), 8u);
    for (int i = 0; i < Model::ForestTypeCount; ++i) {
        const auto forest = static_cast<ForestType>(i);
        const std::string name(Model::ForestTypeNames[static_cast<std::size_t>(i)]);
        SCOPED_TRACE(name);
        AlbumPicker& card = AlbumGame::Card(view, forest);
        const bool visited = forest == ForestType::Regular;
        // Compares addresses: the card found by its name must also be the child at the forest's
        // own index, which ties the order on screen to the order of the enum.
        EXPECT_EQ(&card.gameObject(), &list.gameObject().GetChild(static_cast<std::size_t>(i)));
        EXPECT_EQ(card.Forest(), forest);
        // Cards are 270 high and stack downwards from 0, so card 2 lies at minus two heights and
        // two spacings.
        EXPECT_EQ(card.RTransform().LocalPosition(),
                  Engine::Vector2(0, -i * (270.0f + StoryAlbumView::PickerSpacing)));
        EXPECT_EQ(card._ForestImage->sprite(), g.Picture(Art::AlbumPicture(name, !visited)));
        EXPECT_EQ(card._ForestName->text(), name);
        EXPECT_EQ(card._NameBackground->gameObject().activeSelf(), visited);
        EXPECT_EQ(card._LockImage->gameObject().activeSelf(), !visited);
        EXPECT_EQ(card._MainButton->IsInteractable(), visited);
    }
    // The spacing is counted after the last card too: eight gaps for eight cards, not seven.
    EXPECT_EQ(list.Size().y, 8 * (270.0f + StoryAlbumView::PickerSpacing));

    // A press on a locked card opens nothing.
    g.Press(*AlbumGame::Card(view, ForestType::Storm)._MainButton);
    // Waits as long as a real opening takes, so a change of level wrongly started by the press
    // would show in the alphas.
    g.View().Seconds(LevelChange);
    EXPECT_EQ(view.BoundPicker(), nullptr);
    EXPECT_EQ(AlbumGame::Alpha(*view._ForestList), 1);
    EXPECT_EQ(AlbumGame::Alpha(*view._StoriesList), 0);
}

TEST(StoryAlbum, TheBookHasEightThumbnailsAPageAndItsArrowsStopAtItsEnds) {
    AlbumGame g;
    StoryAlbumView& view = g.Open();
    AlbumStoryList& book = g.OpenBook(view, ForestType::Regular);
    EXPECT_EQ(view.BoundPicker(), &AlbumGame::Card(view, ForestType::Regular));
    EXPECT_EQ(AlbumGame::Alpha(book), 1);
    EXPECT_EQ(AlbumGame::Alpha(*view._ForestList), 0);
    EXPECT_TRUE(view._GoBackButton->gameObject().activeSelf());

    // Regular through its arrows: 8, 8 and 2 thumbnails.
    EXPECT_EQ(book.PageCount(), 3);
    // Regular has 18 stories: two full pages of 8 and 2 left over. The first item of each page is
    // therefore 0, 8 and 16.
    const int shown[] = {8, 8, 2};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(book.CurrentPage(), page);
        EXPECT_EQ(AlbumGame::VisibleThumbnails(book), shown[page]);
        EXPECT_EQ(book.ItemsOnPage()[0]->ItemIndex(), page * 8);
        EXPECT_EQ(book._TurnPageLeft->IsInteractable(), page != 0);
        EXPECT_EQ(book._TurnPageRight->IsInteractable(), page != 2);
        EXPECT_EQ(book._PageNumber->text(), std::to_string(page + 1) + " / 3");
        if (page < 2) g.Press(*book._TurnPageRight);
    }
    g.Press(*book._TurnPageRight); // not interactable: stays
    EXPECT_EQ(book.CurrentPage(), 2);

    // Books of other sizes.
    struct Case {
        // The number of stories in the book; its album pages are the entries of the vector below.
        int pages;
        std::vector<int> shown;
    };
    // The sizes lie around multiples of 8: exactly 8 or 16 must not add an empty page, while 9
    // puts a single thumbnail on a second one.
    const Case sizes[] = {{4, {4}}, {8, {8}}, {9, {8, 1}}, {16, {8, 8}}, {18, {8, 8, 2}}};
    for (const Case& c : sizes) {
        SCOPED_TRACE(c.pages);
        // Default-made stories are enough, since only counts and arrows are checked for these
        // books.
        const std::vector<Model::StoryModel> story(static_cast<std::size_t>(c.pages));
        book.SetUpAlbum(story, ForestType::Regular);
        ASSERT_EQ(book.PageCount(), static_cast<int>(c.shown.size()));
        for (int page = 0; page < book.PageCount(); ++page) {
            book.TurnToPage(page);
            EXPECT_EQ(AlbumGame::VisibleThumbnails(book), c.shown[static_cast<std::size_t>(page)]);
            EXPECT_EQ(book._TurnPageLeft->IsInteractable(), page != 0);
            EXPECT_EQ(book._TurnPageRight->IsInteractable(), page + 1 != book.PageCount());
        }
        // The loop above ended on the last page, so staying there shows that an index outside the
        // book is ignored. Clamping would take -1 to page 0 in the books with several pages.
        for (int outside : {-1, book.PageCount()}) {
            book.TurnToPage(outside);
            EXPECT_EQ(book.CurrentPage(), book.PageCount() - 1);
        }
    }
    // The real Mangroves book: one page, both arrows off.
    book.SetUpAlbum(g.Story().GetStoryList(ForestType::Mangroves), ForestType::Mangroves);
    EXPECT_EQ(AlbumGame::VisibleThumbnails(book), 4);
    EXPECT_FALSE(book._TurnPageLeft->IsInteractable());
    EXPECT_FALSE(book._TurnPageRight->IsInteractable());
}

TEST(StoryAlbum, PagesNotSeenAreLockedThumbnailsAndZoomWithAWordOnFindingThem) {
    AlbumGame g;
    g.See(ForestType::Regular, {2, 3});
    // Taken after See, so the pages added by the test are on both sides of the comparison at the
    // end.
    const Model::GameData before = g.Data();
    StoryAlbumView& view = g.Open();
    AlbumStoryList& book = g.OpenBook(view, ForestType::Regular);
    const auto& pages = g.Story().GetStoryList(ForestType::Regular);
    for (int slot = 0; slot < 8; ++slot) {
        const bool seen = slot < 3; // page 1 was shown as the game started
        EXPECT_EQ(book.ItemsOnPage()[static_cast<std::size_t>(slot)]->_StoryImage->sprite(),
                  g.Picture(seen ? pages[static_cast<std::size_t>(slot)].ImageName
                                 : std::string(Art::AlbumItemLocked)))
            << slot;
    }

    AlbumZoom& zoom = *book._ZoomView;
    // Slot 4 is story 5, which was not seen: the zoom still opens, but with the locked picture and
    // the hint in place of the story's own text.
    g.TapThumbnail(book, 4);
    EXPECT_EQ(zoom._ZoomImage->sprite(), g.Picture(Art::AlbumItemLocked));
    EXPECT_EQ(zoom._StoryText->text(), "Explore the forest to know it's story");
    EXPECT_EQ(zoom.ViewedStory()->Id, 5);
    EXPECT_EQ(AlbumGame::Alpha(zoom), 1);
    EXPECT_EQ(AlbumGame::Alpha(book), 0);
    EXPECT_FALSE(view.BoundPicker()->gameObject().activeSelf());

    // Goes from 5 over 4, also unseen, to 3, which was seen and so brings its real picture and
    // text. Ids start at 1 and the vector at 0, hence pages[2] for story 3.
    g.Press(*zoom._LeftButton);
    g.Press(*zoom._LeftButton);
    EXPECT_EQ(zoom.ViewedStory()->Id, 3);
    EXPECT_EQ(zoom._ZoomImage->sprite(), g.Picture("regular_story3"));
    EXPECT_EQ(zoom._StoryText->text(), pages[2].Description);

    // Looking changes nothing.
    EXPECT_EQ(g.Data().StoryProgress, before.StoryProgress);
    EXPECT_EQ(g.Data().CurrentStory, before.CurrentStory);
    EXPECT_EQ(g.Data().Resources, before.Resources);
}

TEST(StoryAlbum, TheZoomsArrowsStopAtTheForestsFirstAndLastPage) {
    AlbumGame g;
    StoryAlbumView& view = g.Open();
    AlbumStoryList& book = g.OpenBook(view, ForestType::Regular);
    AlbumZoom& zoom = *book._ZoomView;
    g.TapThumbnail(book, 0);
    EXPECT_FALSE(zoom._LeftButton->IsInteractable());
    EXPECT_TRUE(zoom._RightButton->IsInteractable());
    // Called directly because the left arrow is off here and a press on it would not test the
    // limit inside MoveToNext.
    zoom.MoveToNext(-1);
    EXPECT_EQ(zoom.ViewedStory()->Id, 1) << "past the first page it stays";
    EXPECT_EQ(book.CurrentItemIndex(), 0);

    // Seventeen presses lead from story 1 to 18, across the album's page borders after 8 and 16.
    // No wait is needed between them: the viewed story changes with the tap itself.
    for (int id = 2; id <= 18; ++id) {
        g.Press(*zoom._RightButton);
        ASSERT_EQ(zoom.ViewedStory()->Id, id);
    }
    EXPECT_TRUE(zoom._LeftButton->IsInteractable());
    EXPECT_FALSE(zoom._RightButton->IsInteractable());
    zoom.MoveToNext(1);
    EXPECT_EQ(zoom.ViewedStory()->Id, 18);
    EXPECT_EQ(book.CurrentItemIndex(), 17);
}

TEST(StoryAlbum, TheGoBackButtonClimbsOneLevelAtATime) {
    AlbumGame g;
    StoryAlbumView& view = g.Open();
    EXPECT_FALSE(view._GoBackButton->gameObject().activeSelf()) << "nothing to go back to at the list";
    AlbumPicker& card = AlbumGame::Card(view, ForestType::Regular);
    AlbumStoryList& book = g.OpenBook(view, ForestType::Regular);
    // While its book is open the card hangs under another parent and ignores the layout, so no
    // layout pass can pull it back into a row.
    EXPECT_EQ(card.gameObject().parent(), &view.PickerAlbumParent().gameObject());
    EXPECT_TRUE(card._LayoutElement->ignoreLayout);
    g.Press(*book._TurnPageRight);
    g.TapThumbnail(book, 1);
    // Page index 1 and slot 1 give item 1 * 8 + 1 = 9, whose id is 10.
    ASSERT_EQ(book._ZoomView->ViewedStory()->Id, 10);

    // Zoom -> book, at the page it was on.
    g.Press(*view._GoBackButton);
    g.View().Seconds(AlbumZoom::ZoomSeconds + 0.05);
    EXPECT_EQ(AlbumGame::Alpha(*book._ZoomView), 0);
    EXPECT_EQ(AlbumGame::Alpha(book), 1);
    EXPECT_EQ(book.CurrentPage(), 1);
    EXPECT_TRUE(card.gameObject().activeSelf());
    EXPECT_TRUE(view._GoBackButton->gameObject().activeSelf());

    // Book -> list: the card flies home to its place and can be pressed again.
    g.Press(*view._GoBackButton);
    // Waits longer than on the way in, so that the card's scale as well as its flight has come to
    // rest before both are compared.
    g.View().Seconds(LevelChange + AlbumPicker::ScaleSeconds);
    EXPECT_FALSE(view._GoBackButton->gameObject().activeSelf());
    EXPECT_EQ(AlbumGame::Alpha(book), 0);
    EXPECT_EQ(AlbumGame::Alpha(*view._ForestList), 1);
    EXPECT_EQ(card.gameObject().parent(), &view.PickerListParent().gameObject());
    // Back at its old index, not appended behind the other cards; the layout can then take it over
    // at the same place.
    EXPECT_EQ(card.gameObject().GetSiblingIndex(), 0u);
    EXPECT_NEAR(card.RTransform().LocalPosition().x, 0, 0.01);
    EXPECT_NEAR(card.RTransform().LocalPosition().y, 0, 0.01);
    EXPECT_NEAR(card.transform().LocalScale().x, 1, 1e-4);
    EXPECT_FALSE(card._LayoutElement->ignoreLayout);
    EXPECT_TRUE(card._MainButton->IsInteractable());
    g.OpenBook(view, ForestType::Regular);
    // The book was left on its second page, but opening it from the list starts at the first.
    EXPECT_EQ(book.CurrentPage(), 0);
    EXPECT_EQ(AlbumGame::Alpha(book), 1);
}

TEST(StoryAlbum, AfterTurningPagesAThumbnailOpensOneZoomWithOneClick) {
    AlbumGame g;
    StoryAlbumView& view = g.Open();
    AlbumStoryList& book = g.OpenBook(view, ForestType::Regular);
    // Two steps right, one left, one right, one left: the page index runs 1, 2, 1, 2, 1.
    for (Engine::Button* arrow : {book._TurnPageRight, book._TurnPageRight, book._TurnPageLeft,
                                  book._TurnPageRight, book._TurnPageLeft})
        g.Press(*arrow);
    ASSERT_EQ(book.CurrentPage(), 1);
    // Turning a page must not add a second listener to a thumbnail, or one tap would be handled
    // more than once.
    for (UI::Story::AlbumItem* item : book.ItemsOnPage())
        EXPECT_EQ(item->_ItemButton->onClick.ListenerCount(), 1u) << item->gameObject().name();

    Core::SoundsManager& sounds = g.game.Get<Core::SoundsManager>();
    // Earlier taps may have played this sound already, so the test compares against the count just
    // before its own tap.
    const int clicks = sounds.smallClick->timesStarted();
    g.TapThumbnail(book, 3);
    EXPECT_EQ(sounds.smallClick->timesStarted(), clicks + 1);
    // Page index 1 and slot 3 give item 8 + 3 = 11, whose id is 12.
    EXPECT_EQ(book._ZoomView->ViewedStory()->Id, 12);
    EXPECT_EQ(book.CurrentItemIndex(), 11);
    EXPECT_EQ(view._GoBackButton->onClick.ListenerCount(), 1u);
}

TEST(StoryAlbum, PagesOfAnEarlierForestStayAfterAMigration) {
    // The first game supplies a complete save model and the directory it belongs in. It stays in
    // scope for the whole test because the second game runs on that same directory.
    Testing::TestGame first;
    first.Boot();
    Model::SaveModel save = first.Get<Core::PersistData>().CreateSaveModel();
    const std::filesystem::path file = first.Get<Core::PersistData>().SaveFilePath();
    // Quits before the edited save is written, so nothing done while quitting can replace it.
    first.app.Quit();
    // Five pages seen in the first forest, the game now in the burning one.
    save.CurrentForest = ForestType::Burning;
    save.storyProgress->Set(ForestType::Regular, {1, 2, 3, 4, 5});
    save.storyProgress->Set(ForestType::Burning, {1});
    save.currentStory = Utils::OrderedSet<int>{1};
    save.seenForests->Set(ForestType::Burning, true);
    // Write returns something that tests true on failure, hence the negated assertion.
    ASSERT_FALSE(Core::SaveFileStore::Write(file, Core::SaveSerializer::Serialize(save)));

    {
        AlbumGame g(Testing::TestGame::Setup{.dataDirectory = first.dir.path()});
        EXPECT_EQ(g.Data().CurrentForest->Type, ForestType::Burning);
        EXPECT_EQ(g.Shown(), g.Picture("burning_story1"));
        StoryAlbumView& view = g.Open();
        EXPECT_TRUE(AlbumGame::Card(view, ForestType::Burning)._MainButton->IsInteractable());
        AlbumStoryList& book = g.OpenBook(view, ForestType::Regular);
        const auto& pages = g.Story().GetStoryList(ForestType::Regular);
        for (int slot = 0; slot < 8; ++slot)
            EXPECT_EQ(book.ItemsOnPage()[static_cast<std::size_t>(slot)]->_StoryImage->sprite(),
                      g.Picture(slot < 5 ? pages[static_cast<std::size_t>(slot)].ImageName
                                         : std::string(Art::AlbumItemLocked)))
                << slot;

        // Closed with its button; a new opening starts at the forest list again.
        Core::SoundsManager& sounds = g.game.Get<Core::SoundsManager>();
        const int cancels = sounds.cancelSounds->timesStarted();
        g.Press(*AlbumGame::Named(view.gameObject(), "CloseButton").GetComponent<Engine::Button>());
        EXPECT_TRUE(g.Windows().empty());
        EXPECT_EQ(sounds.cancelSounds->timesStarted(), cancels + 1);
        g.View().Frame();
        // A fresh reference: the window closed above is not read again.
        StoryAlbumView& again = g.Open();
        EXPECT_EQ(again.BoundPicker(), nullptr);
        EXPECT_EQ(AlbumGame::Alpha(*again._ForestList), 1);
        EXPECT_EQ(AlbumGame::Alpha(*again._StoriesList), 0);
        g.game.app.Quit();
    }
    // Comes after the inner block, when the second game is gone, so a listener still found here
    // was left behind.
    Testing::ExpectNoStaticListeners();
}
