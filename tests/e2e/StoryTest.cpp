// The story and its album played through the protocol: pages arrive as the
// forest grows, wait for the player's tap, stay across sessions, and the album
// shows exactly the pages seen.
#include "GameSession.h"
#include "Moves.h"

#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "content/StoryDefinition.h"
#include "engine/core/DateTime.h"
#include "engine/io/DataDirectory.h"
#include "persistence/PersistData.h"

#include <string>
#include <vector>

namespace {

using Verdalune::Testing::GameSession;
using nlohmann::json;
using namespace Verdalune::Testing::Moves;

const std::string Page1 = "I'm awaken, where am I?\nSo much thirst... I need water";
const std::string Page2 = "My roots drink on their own now. I can feel the ground around me waking up.";
const std::string Page3 =
    "My first leaves open to the light. Water alone was not enough, but now I can gather energy too.";

// A first root from twelve drops, hours away for water, then as many roots as it buys.
void PlayToManyRoots(GameSession& game) {
    PlayToTheFirstRoot(game);
    ComeBackAfter(game, 20000);
    SetBuyCount(game, "Max");
    Press(game, "RootGenerator/actionButton");
}

// A page's text as the screen shows it (tags stripped).
std::string PageText(Verdalune::Model::ForestType forest, int page) {
    const std::string rich =
        Verdalune::Core::StoryDefinition::ForestStory(forest).at(static_cast<std::size_t>(page - 1)).Description;
    std::string text;
    bool tag = false;
    for (char c : rich) {
        if (c == '<') tag = true;
        if (!tag) text += c;
        if (c == '>') tag = false;
    }
    return text;
}

const std::string NotSeenYet = "Explore the forest to know it's story";

// From the album's forest list: a forest's book (each level takes a moment to arrive).
void OpenBook(GameSession& game, const std::string& forest) {
    game.Tap("AlbumPicker_" + forest + "/_MainButton");
    game.Ok("wait 3");
}

// In an open book: its first photo zoomed, then the texts of the forest's first `count` pages by the right arrow.
std::vector<std::string> ReadZoomed(GameSession& game, int count) {
    game.Tap("AlbumItem_0/_ItemButton");
    game.Ok("wait 3");
    std::vector<std::string> texts{game.Text("_ZoomView/_StoryText")};
    while (static_cast<int>(texts.size()) < count) {
        game.Tap("_ZoomView/_RightButton");
        texts.push_back(game.Text("_ZoomView/_StoryText"));
    }
    return texts;
}

void GoBack(GameSession& game) {
    game.Tap("_GoBackButton");
    game.Ok("wait 3");
}

bool Seen(const json& state, int page) {
    for (const auto& id : state["CurrentStory"])
        if (id == page) return true;
    return false;
}

TEST(Story, APageWaitsForItsTriggerTheButtonShowsItAndItsHintComesOncePerInstall) {
    auto dir = std::make_shared<TempDir>();
    long long quitAt = 0;
    {
        GameSession game(dir, {});
        // Page 1 is there at once (its text fading in), nothing waits.
        game.Ok("wait 1");
        EXPECT_EQ(game.Text("StoryHandler/StoryCard/storyDescription"), Page1);
        EXPECT_FALSE(game.Shows("_NextStoryButton"));
        EXPECT_TRUE(Seen(game.State(), 1));

        PlayToManyRoots(game);
        game.Ok("wait 2.1"); // one look for a due page
        EXPECT_TRUE(game.Shows("StoryHandler/StoryCard/_NextStoryButton"));
        EXPECT_TRUE(game.Shows("hintHandle/HintPopUp"));
        // Its bubble is drawn over the whole screen, in the screen's hint layer.
        EXPECT_EQ(game.Text("Canvas/Root/bubble/Card/description"), "Story unlocked, tap here to see it");
        EXPECT_EQ(game.Text("storyDescription"), Page1) << "a waiting page waits for the tap";
        EXPECT_FALSE(Seen(game.State(), 2));

        game.Tap("StoryHandler/StoryCard/_NextStoryButton");
        game.Ok("wait 1");
        EXPECT_EQ(game.Text("storyDescription"), Page2);
        EXPECT_FALSE(game.Shows("_NextStoryButton"));
        EXPECT_TRUE(Seen(game.State(), 2));
        quitAt = game.Ok("clock 0")["clock"];
        EXPECT_EQ(game.Quit(), 0);
    }
    GameSession game(dir, GameSession::Options{quitAt, {}});
    game.Ok("wait 1");
    EXPECT_EQ(game.Text("storyDescription"), Page2) << "the last page seen is back";
    EXPECT_FALSE(game.Shows("_NextStoryButton"));

    // Ten leaves bring page 3: its button, but no hint a second time.
    ComeBackAfter(game, 20000);
    SetBuyCount(game, "Max");
    Press(game, "LeafGenerator/actionButton");
    game.Ok("wait 2.1");
    EXPECT_TRUE(game.Shows("_NextStoryButton"));
    EXPECT_FALSE(game.Shows("HintPopUp"));
    EXPECT_EQ(game.State()["hints"], json::array());
    game.Tap("_NextStoryButton");
    game.Ok("wait 1");
    EXPECT_EQ(game.Text("storyDescription"), Page3);
    EXPECT_EQ(game.Quit(), 0);
}

TEST(Story, TheAlbumShowsThePagesSeenZoomsThemAndClimbsBackOut) {
    GameSession game;
    PlayToManyRoots(game);
    game.Ok("wait 2.1");
    game.Tap("_NextStoryButton");

    game.Tap("AlbumButton/openAlbumButton");
    game.Ok("wait 1");
    EXPECT_EQ(game.State()["popups"], json::array({"StoryAlbumView"}));
    // Only the forest visited opens.
    EXPECT_EQ(game.Ui("AlbumPicker_Regular/_MainButton")["interactable"], true);
    EXPECT_EQ(game.Ui("AlbumPicker_Burning/_MainButton")["interactable"], false);
    EXPECT_TRUE(game.Shows("AlbumPicker_Burning/_MainButton/_LockImage"));
    EXPECT_FALSE(game.Shows("_GoBackButton")) << "nothing to climb back to yet";

    // Its book: page 1 of three, the two pages seen first.
    OpenBook(game, "Regular");
    EXPECT_EQ(game.Ui("_StoriesList")["visible"], true);
    EXPECT_EQ(game.Ui("_ForestList")["visible"], false);
    EXPECT_EQ(game.Text("_StoriesList/Page/Navigation/_PageNumber"), "1 / 3");
    EXPECT_EQ(game.Ui("_TurnPageLeft")["interactable"], false);

    // Zoomed, the arrows walk the forest's pages: the two seen, then one still to find.
    EXPECT_EQ(ReadZoomed(game, 1), std::vector<std::string>{Page1});
    EXPECT_EQ(game.Ui("_ZoomView")["visible"], true);
    EXPECT_EQ(game.Ui("_ZoomView/_LeftButton")["interactable"], false) << "the forest's first page";
    game.Tap("_ZoomView/_RightButton");
    EXPECT_EQ(game.Text("_ZoomView/_StoryText"), Page2);
    game.Tap("_ZoomView/_RightButton");
    EXPECT_EQ(game.Text("_ZoomView/_StoryText"), NotSeenYet);

    // One level up at a time, then closed.
    GoBack(game);
    EXPECT_EQ(game.Ui("_ZoomView")["visible"], false);
    EXPECT_EQ(game.Ui("_StoriesList")["visible"], true);
    GoBack(game);
    EXPECT_EQ(game.Ui("_ForestList")["visible"], true);
    EXPECT_EQ(game.Ui("_StoriesList")["visible"], false);
    EXPECT_FALSE(game.Shows("_GoBackButton"));
    game.Tap("StoryAlbumView/Card/CloseButton");
    game.Ok("wait 1");
    EXPECT_EQ(game.State()["popups"], json::array());
    EXPECT_FALSE(game.Shows("StoryAlbumView"));
    EXPECT_EQ(game.Quit(), 0);
}

// What a finished migration to the burning forest leaves on disk: the new forest, its
// story not started, the pages of the first forest kept for the album.
void MoveTheSaveToTheBurningForest(const std::filesystem::path& dataDir) {
    using namespace Verdalune;
    using Model::ForestType;
    Engine::Clock clock{Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0)};
    Engine::DataDirectory directory{dataDir};
    Core::PersistData persist{clock, directory};
    persist.Awake();
    persist.Load();
    Model::GameData& data = persist.GameData;
    ASSERT_EQ(data.StoryProgress.GetOr(ForestType::Regular, {}).Count(), 2u);
    data.CurrentForest = Core::ForestDefinition::GetForestModelFromType(ForestType::Burning);
    data.Generators = Core::GeneratorsDefinition::PrepareGenerators(ForestType::Burning);
    data.Resources = {};
    data.CurrentStory = {};
    data.SeenForestType.Set(ForestType::Burning, true);
    persist.Save();
    ASSERT_FALSE(persist.LastSaveError().has_value()) << *persist.LastSaveError();
}

TEST(Story, PagesOfAnEarlierForestStayInTheAlbumAfterAMigration) {
    using Verdalune::Model::ForestType;
    auto dir = std::make_shared<TempDir>();
    long long quitAt = 0;
    {
        GameSession game(dir, {});
        PlayToManyRoots(game);
        game.Ok("wait 2.1");
        game.Tap("_NextStoryButton");
        quitAt = game.Ok("clock 0")["clock"];
        EXPECT_EQ(game.Quit(), 0);
    }
    MoveTheSaveToTheBurningForest(dir->path() / "data");

    GameSession game(dir, GameSession::Options{quitAt, {}});
    game.Ok("wait 1");
    EXPECT_EQ(game.State()["forest"], "Burning");
    EXPECT_EQ(game.Text("storyDescription"), PageText(ForestType::Burning, 1)) << "the new forest's first page";

    game.Tap("AlbumButton/openAlbumButton");
    game.Ok("wait 1");
    EXPECT_EQ(game.Ui("AlbumPicker_Burning/_MainButton")["interactable"], true);
    EXPECT_EQ(game.Ui("AlbumPicker_Storm/_MainButton")["interactable"], false);
    // The first forest's book still has the two pages seen there, and no more.
    OpenBook(game, "Regular");
    EXPECT_EQ(ReadZoomed(game, 3), (std::vector<std::string>{Page1, Page2, NotSeenYet}));
    // And the new forest's book its first page.
    GoBack(game);
    GoBack(game);
    OpenBook(game, "Burning");
    EXPECT_EQ(ReadZoomed(game, 2), (std::vector<std::string>{PageText(ForestType::Burning, 1), NotSeenYet}));
    EXPECT_EQ(game.Quit(), 0);
}

} // namespace
