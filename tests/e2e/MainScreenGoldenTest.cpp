// The main screen of a game played to a fixed point must match the committed
// picture, within a small tolerance. The game is played through the protocol
// (pinned clock, seed 0), so the frame is the same on every run.
//
// To accept a deliberate change of the look, rewrite the picture and LOOK at it
// before committing it:
//   VERDALUNE_UPDATE_GOLDEN=1 ./build/tests/tests_e2e --gtest_filter='MainScreenGolden.*'
// On a mismatch the frame drawn is kept as main-screen-actual.png in the system's
// temporary directory.
#include "GameSession.h"
#include "Moves.h"

#include "engine/render/Png.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Verdalune::Testing::GameSession;
namespace Moves = Verdalune::Testing::Moves;
using namespace Verdalune::Engine;

// Mid-game: roots, leaves and their prices, two filters, three balances, page 2 of the story shown.
void PlayToMidGame(GameSession& game) {
    Moves::PlayToTheFirstRoot(game);
    Moves::ComeBackAfter(game, 4000);
    game.Tap("BuyCountButton"); // x10
    Moves::Press(game, "RootGenerator/actionButton");
    Moves::Press(game, "RootGenerator/actionButton");
    game.Ok("wait 2.5"); // page 2 is due
    game.Tap("StoryHandler/StoryCard/_NextStoryButton");
    game.Tap("BuyCountButton"); // x100
    game.Tap("BuyCountButton"); // 1/2 Max
    game.Ok("wait 5"); // gain texts, hints and the touch effect over
}

TEST(MainScreenGolden, AMidGameFrameMatchesThePicture) {
    GameSession game;
    PlayToMidGame(game);
    const auto shotPath = game.Dir()->path() / "main-screen.png";
    game.Ok("screenshot " + GameSession::Quoted(shotPath.string()));
    EXPECT_EQ(game.Quit(), 0);
    const std::optional<Bitmap> shot = LoadPng(shotPath.string());
    ASSERT_TRUE(shot.has_value());

    const std::string golden = std::string(VERDALUNE_SOURCE_DIR) + "/tests/e2e/golden/main-screen.png";
    if (std::getenv("VERDALUNE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(SavePng(*shot, golden));
        GTEST_SKIP() << "golden picture rewritten: " << golden;
    }
    const std::optional<Bitmap> expected = LoadPng(golden);
    ASSERT_TRUE(expected.has_value()) << golden;
    ASSERT_EQ(expected->width, shot->width);
    ASSERT_EQ(expected->height, shot->height);

    // Anti-aliasing and hinting may differ a little; a moved row, a missing text or a wrong colour does not pass.
    std::size_t off = 0;
    double total = 0;
    for (std::size_t i = 0; i < shot->pixels.size(); ++i) {
        const Rgba& a = shot->pixels[i];
        const Rgba& b = expected->pixels[i];
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        total += d;
        if (d > 24) ++off;
    }
    const double mean = total / static_cast<double>(shot->pixels.size());
    EXPECT_LT(off, shot->pixels.size() / 500) << "pixels clearly different: " << off;
    EXPECT_LT(mean, 0.8) << "mean difference per pixel";
    if (off >= shot->pixels.size() / 500 || mean >= 0.8) {
        const auto kept = std::filesystem::temp_directory_path() / "main-screen-actual.png";
        SavePng(*shot, kept.string());
        ADD_FAILURE() << "the frame drawn is in " << kept;
    }
}

} // namespace
