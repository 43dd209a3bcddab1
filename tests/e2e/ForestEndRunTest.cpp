// The end of a forest played through the built game as a player would: from a
// late Regular save, explore the forest's catastrophe, give every travel tribute
// with taps and set off on the spirit migration.
#include "GameSession.h"

#include "../support/LateSave.h"
#include "engine/core/DateTime.h"
#include "persistence/SaveSerializer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Verdalune;
using Testing::GameSession;
using nlohmann::json;

double Balance(const json& state, const std::string& resource) {
    for (const json& entry : state["resources"])
        if (entry[0] == resource) return entry[1].get<double>();
    return 0;
}

// The object's node in the `ui` tree (the first the path matches).
json Node(GameSession& game, const std::string& path) { return game.Ui(path); }

Model::SaveModel SavedRecord(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto decoded = Core::SaveSerializer::Deserialize(bytes);
    EXPECT_TRUE(decoded) << decoded.error;
    return decoded ? *decoded.record : Model::SaveModel{};
}

// Pictures of the screens along the way, when a folder is given for them.
void Picture(GameSession& game, const std::string& name) {
    if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR"))
        game.Ok("screenshot " + GameSession::Quoted(std::string(dir) + "/forest-end-" + name + ".png"));
}

TEST(ForestEndRun, ExploreTheCatastrophePayEveryTributeAndTravelOn) {
    auto dir = std::make_shared<TempDir>();
    std::filesystem::create_directories(dir->path() / "data");
    // Stamped when the session's clock starts: no time away, no offline income in the way.
    const Engine::DateTime start = Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0);
    ASSERT_EQ(start.Ticks(), Testing::SessionClockStart);
    Testing::WriteLateRegularSave(dir->path() / "data", start);
    GameSession game(dir, GameSession::Options{});

    // Forest Health: every task met and 8000 Movement held, so the catastrophe can be explored.
    game.Tap("LocationButton_ForestHealth");
    EXPECT_EQ(game.State()["panel"], "ForestHealth");
    EXPECT_EQ(game.Ok("text ForestHealthController/HealthCard/TasksPlate/tasksList")["text"],
              "Tasks:\n10 / 5 Forest Patch\n500 / 500 Sapling\n100 / 20 Boar\n");
    EXPECT_EQ(game.Ok("text percentValue")["text"], "100%");
    Picture(game, "health");
    EXPECT_EQ(game.Tap("exploreButton")["interactable"], true);
    json state = game.State();
    EXPECT_EQ(state["ForesHealthProgressed"], true);
    EXPECT_EQ(Balance(state, "Movement"), 8000) << "exploring spends nothing";
    EXPECT_TRUE(game.Ok("find exploreButton")["paths"].empty());
    EXPECT_FALSE(game.Ok("find checkStoryResult")["paths"].empty());
    Picture(game, "explored");

    // The closing pages wait in the story area: the first of them shows at a tap.
    game.Tap("_NextStoryButton");
    const json story = game.State()["CurrentStory"];
    EXPECT_NE(std::find(story.begin(), story.end(), 14), story.end()) << story.dump();

    // Travel: each tribute given with a tap, lowering its balance by exactly its amount.
    game.Tap("LocationButton_Travel");
    EXPECT_EQ(game.State()["panel"], "Travel");
    Picture(game, "travel");
    EXPECT_TRUE(game.Ok("find _TravelButton")["paths"].empty()) << "no way on before the tributes";
    const std::map<std::string, double> tributes = {
        {"ForestPatch", 10}, {"Acorn", 3000}, {"Oak", 25}, {"Boar", 100}};
    for (const auto& [resource, amount] : tributes) {
        const double before = Balance(game.State(), resource);
        EXPECT_EQ(game.Tap("TravelNeedButton_" + resource)["interactable"], true) << resource;
        EXPECT_EQ(Balance(game.State(), resource), before - amount) << resource;
        if (resource == "ForestPatch") {
            // A tribute given once takes no second tap.
            EXPECT_EQ(game.Tap("TravelNeedButton_ForestPatch")["interactable"], false);
            EXPECT_EQ(Balance(game.State(), resource), before - amount);
            Picture(game, "travel-one-paid");
        }
    }
    const json paid = game.State()["CurrentForest"]["TravelRequirement"];
    ASSERT_EQ(paid.size(), 4u);
    for (const json& requirement : paid)
        EXPECT_EQ(requirement["Bought"], true) << requirement.dump();
    Picture(game, "travel-all-paid");

    // The travel button starts the migration: the points of a first migration, three forests offered.
    EXPECT_EQ(game.Tap("_TravelButton")["interactable"], true);
    state = game.State();
    EXPECT_EQ(state["resetInProgress"], true);
    EXPECT_EQ(state["ResetPoints"], 5);
    EXPECT_EQ(state["ResetForests"].size(), 3u);
    EXPECT_EQ(Node(game, "TravelPanel")["alpha"], 0) << "the panel makes way for the journey";
    EXPECT_EQ(game.Ok("find ResetView")["paths"].size(), 1u) << "the journey opens over the screen";
    const std::string forest = state["ResetForests"][0]["Type"];

    ASSERT_EQ(game.Quit(), 0);
    const Model::SaveModel saved = SavedRecord(game.SavePath());
    EXPECT_TRUE(saved.resetInProgress);
    EXPECT_TRUE(saved.forestHealthProgressed);
    EXPECT_EQ(saved.resetPoints, 5);
    ASSERT_TRUE(saved.ResetForest);
    EXPECT_EQ(saved.ResetForest->size(), 3u);
    ASSERT_TRUE(saved.SavedTravelReq);
    EXPECT_EQ(*saved.SavedTravelReq, std::vector<bool>(4, true));

    // The next session resumes the journey where it was: an offered forest picked and
    // confirmed, the game goes on there.
    GameSession next(dir, GameSession::Options{});
    ASSERT_EQ(next.Ok("find ResetView")["paths"].size(), 1u);
    next.Tap("ResetView/StepBar/ForestButton");
    next.Tap("ForestPicker_" + forest + "/_MainButton");
    EXPECT_EQ(next.Tap("ResetView/StepBar/_SummaryButton")["interactable"], true);
    next.Tap("SummaryCard/_ConfirmResetButton");
    next.Frames(2);
    const json after = next.State();
    EXPECT_EQ(after["forest"], forest);
    EXPECT_EQ(after["resetInProgress"], false);
    EXPECT_EQ(next.Ok("find ResetView")["paths"].size(), 0u);
    EXPECT_EQ(next.Quit(), 0);
}

} // namespace
