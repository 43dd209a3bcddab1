/*
 * Boots a whole game, plays it through the story area and the three levels of the album, and
 * checks the pictures it draws as well as the rectangles behind them. It is one long run whose
 * steps build on each other: the resources set for the waiting page, the story progress written
 * before the album opens, and each tap that leads to the next level. A picture is taken after some
 * seconds have passed, kept under a file name, then sampled for colour at world positions worked
 * out from the components.
 */
#include "../support/Look.h"
#include "../support/Screen.h"
#include "../support/TestGame.h"
#include "content/StoryDefinition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/album/AlbumItem.h"
#include "features/album/AlbumStoryList.h"
#include "features/album/AlbumZoom.h"
#include "features/album/StoryAlbumView.h"
#include "features/story/StoryHandler.h"
#include "persistence/PersistData.h"
#include "templates/ScreenLayout.h"
#include "templates/Theme.h"
#include "ui/AlbumButton.h"
#include "ui/PopUpController.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace Verdalune;
namespace Theme = Templates::Theme;
using Model::ForestType;
using Testing::Distance;
using Testing::Keep;
using Testing::Named;
using Testing::Colourfulness;
// Reads a picture's colour at a world position, so points from Centre and WorldRect can be passed
// straight in without turning them into pixels.
constexpr auto At = Testing::AtWorld;

namespace {

Engine::Vector2 Centre(Engine::Component& c) {
    return static_cast<Engine::RectTransform&>(c.transform()).WorldRect().center();
}

} // namespace

// The main screen's story area: page 1 at the first start, then a page waiting
// with the glowing button and the hint pointing at it; then the album's three
// levels. At 540 x 960, as players see it.
TEST(StoryLook, TheStoryAreaAndTheAlbumLookAsDesigned) {
    Testing::TestGame game(Testing::TestClockStart(), App::RendererKind::Headless);
    game.Boot();
    Testing::Screen screen(game);
    Core::StoryHandler& story = game.Get<Core::StoryHandler>();
    screen.Seconds(2);
    const Engine::Bitmap first = screen.Picture();
    Keep(first, "story_first.png");

    // The card under the resources, open for the first page: the picture on it, the text on parchment.
    const Engine::Rect area = static_cast<Engine::RectTransform&>(story.transform()).WorldRect();
    EXPECT_EQ(area.height, Theme::StoryOpenHeight);
    // World y grows upwards, so y + height is the card's top edge and 1920 minus it is the
    // distance from the top of the screen. That must equal the top bar and the one-row resources
    // card together.
    EXPECT_EQ(1920 - (area.y + area.height), Theme::TopBar.Bottom() + Templates::ResourcesCardHeight(1, false));
    EXPECT_GE(Theme::PanelContent.height, 600);
    EXPECT_GT(Colourfulness(first, Centre(*story.storyImage), 120), 40) << "the painted page";
    // Minus 100 in y is below the middle of the text's rect. The sample needs a page short enough
    // to leave that spot bare.
    EXPECT_LT(
        Distance(At(first, Centre(*story.storyDescription) - Engine::Vector2(0, 100)), Theme::Parchment), 24)
        << "under the short first page, parchment";
    EXPECT_GT(static_cast<Engine::RectTransform&>(story.storyImage->transform()).WorldRect().width,
              Theme::ScreenWidth / 3)
        << "the page's picture leads it";

    // A page waits: the leaf button glows beside the picture, under the text; the hint points at it.
    game.Get<Core::PersistData>().GameData.Resources.Set(Model::ForestResources::Root, 10);
    // Ten Root are what make the next page wait. They are written straight into the saved data,
    // and the time that follows lets the screen answer before the picture is taken.
    screen.Seconds(2.3);
    const Engine::Bitmap queued = screen.Picture();
    Keep(queued, "story_queued.png");
    const Engine::Vector2 button = Centre(*story._NextStoryButton);
    EXPECT_LT(Distance(At(queued, button + Engine::Vector2(110, 30)), Theme::Leaf), 60);
    const Engine::Rect picture = static_cast<Engine::RectTransform&>(story.storyImage->transform()).WorldRect();
    const Engine::Rect next = static_cast<Engine::RectTransform&>(story._NextStoryButton->transform()).WorldRect();
    EXPECT_GE(next.x, picture.x + picture.width) << "the button beside the picture, not on it";
    Engine::GameObject& hint = Named(*screen.Find("Canvas/Root"), "bubble");
    const Engine::Rect bubble = static_cast<Engine::RectTransform&>(hint.transform()).WorldRect();
    // Two rectangles are apart when one ends before the other starts on either axis. Touching
    // edges count as apart: one from x 0 to 100 and one starting at x 100 pass.
    const auto apart = [](const Engine::Rect& a, const Engine::Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    EXPECT_TRUE(apart(bubble, next)) << "the bubble leaves the button free";
    EXPECT_GE(bubble.y, Theme::TabBar.height) << "the bubble stays off the tab bar";
    screen.Seconds(4.5);
    Keep(screen.Picture(), "story_button.png");

    // Every page's text fits beside its picture.
    Engine::Text& text = *story.storyDescription;
    // The rect's height is read once, before the words change, so each page of each forest is
    // measured against the same room.
    const float room = text.rectTransform().rect().height;
    for (int f = 0; f < Model::ForestTypeCount; ++f)
        for (const Model::StoryModel& page : Core::StoryDefinition::ForestStory(static_cast<ForestType>(f))) {
            text.SetText(page.Description);
            EXPECT_LE(text.RenderedHeight(), room) << page.ImageName;
        }
    text.SetText(Core::StoryDefinition::ForestStory(ForestType::Burning).at(2).Description); // the longest
    screen.Frame();
    Keep(screen.Picture(), "story_long.png");

    // The album: the list of forests, a book, a page.
    auto& data = game.Get<Core::PersistData>().GameData;
    // Eleven pages of the Regular forest are marked as read before the album opens. The book needs
    // at least three of them on its first page, as items 0 and 2 are used below.
    for (int id = 1; id <= 11; ++id)
        data.StoryProgress[ForestType::Regular].Add(id);
    // Burning is marked as seen while Storm is left alone, which makes Storm the grey card checked
    // below.
    data.SeenForestType.Set(ForestType::Burning, true);
    screen.Tap(*screen.Find("Canvas/Root/MainPanelController/AlbumButton/openAlbumButton"));
    screen.Seconds(1);
    // The album is taken to be the last of the open windows, so nothing else may open between the
    // tap and this line.
    auto& view =
        *dynamic_cast<UI::Story::StoryAlbumView*>(game.Get<UI::PopUpController>().OpenWindows().back());
    const Engine::Bitmap list = screen.Picture();
    Keep(list, "album_list.png");
    Engine::Component& regular = Named(view.gameObject(), "AlbumPicker_Regular").transform();
    Engine::Component& storm = Named(view.gameObject(), "AlbumPicker_Storm").transform();
    EXPECT_GT(Colourfulness(list, Centre(regular) + Engine::Vector2(120, 0), 60), 30);
    EXPECT_LT(Colourfulness(list, Centre(storm) + Engine::Vector2(200, 0), 60), 12) << "never visited: grey";

    screen.Tap(*Named(view.gameObject(), "AlbumPicker_Regular").Find("_MainButton"));
    screen.Seconds(2);
    const Engine::Bitmap book = screen.Picture();
    Keep(book, "album_book.png");
    UI::Story::AlbumStoryList& pages = *view._StoriesList;
    const Engine::Rect photo =
        static_cast<Engine::RectTransform&>(pages.ItemsOnPage()[0]->transform()).WorldRect();
    // The sample lies 6 inside the photo's left edge at mid height, so the border must be wider
    // than that to be hit.
    EXPECT_LT(Distance(At(book, {photo.x + 6, photo.center().y}), Theme::Hex(0xFFFDF7)), 40)
        << "a white border";
    EXPECT_GT(Colourfulness(book, photo.center(), 40), 30);

    screen.Tap(pages.ItemsOnPage()[2]->_ItemButton->gameObject());
    screen.Seconds(1);
    const Engine::Bitmap zoomed = screen.Picture();
    Keep(zoomed, "album_zoom.png");
    UI::Story::AlbumZoom& zoom = *pages._ZoomView;
    EXPECT_GT(static_cast<Engine::RectTransform&>(zoom._ZoomImage->transform()).WorldRect().width, 850);
    EXPECT_GT(Colourfulness(zoomed, Centre(*zoom._ZoomImage), 150), 40);
    // The same pages must fit here as well, since the zoom has a text rect of its own with its own
    // height.
    const float zoomRoom = zoom._StoryText->rectTransform().rect().height;
    for (int f = 0; f < Model::ForestTypeCount; ++f)
        for (const Model::StoryModel& page : Core::StoryDefinition::ForestStory(static_cast<ForestType>(f))) {
            zoom._StoryText->SetText(page.Description);
            EXPECT_LE(zoom._StoryText->RenderedHeight(), zoomRoom) << page.ImageName;
        }
}
