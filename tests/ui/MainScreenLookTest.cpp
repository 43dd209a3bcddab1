#include "GameFixture.h"
#include "engine/render/Png.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace Verdalune;
using R = Model::ForestResources;
using Model::Category;

namespace {

// Where a test's pictures go when asked for: VERDALUNE_SCREENSHOT_DIR=dir ./tests_ui
void Keep(const Engine::Bitmap& picture, const std::string& name) {
    if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Engine::SavePng(picture, (std::filesystem::path(dir) / name).string()));
    }
}

// A forest some minutes in: five generators bought, Wisps just unlocked.
void MidGame(Model::GameData& data) {
    for (R r : {R::Root, R::Leaf, R::Branch, R::Bark, R::Wisps}) data.FindGenerator(r)->Unlocked = true;
    for (R r : {R::Water, R::Root, R::Leaf, R::Branch}) data.FindGenerator(r)->State = Model::GeneratorState::Default;
    data.Resources.Set(R::Water, 1840);
    data.Resources.Set(R::Root, 24);
    data.Resources.Set(R::Leaf, 21);
    data.Resources.Set(R::Energy, 35);
    data.Resources.Set(R::Branch, 15);
    data.Resources.Set(R::Resin, 3);
    data.FindGenerator(R::Branch)->TimerCurrent = 6.5f;
    data.SeenGeneratorCategory[static_cast<int>(Category::Generator)] = true;
    data.SeenGeneratorCategory[static_cast<int>(Category::Producer)] = true;
}

} // namespace

TEST(MainScreenLook, FirstStartMidGameFilteredAndNew) {
    Testing::MainScreen first(App::RendererKind::Headless);
    first.screen.Seconds(0.5);
    Keep(first.screen.Picture(), "first_start.png");

    Testing::MainScreen mid(App::RendererKind::Headless);
    MidGame(mid.Data());
    mid.screen.Seconds(0.5);
    Keep(mid.screen.Picture(), "mid_game.png");
    mid.Tap("BuyCountButton");
    mid.Tap("FilterPanelView/_ListContent/Generator");
    mid.screen.Seconds(0.3);
    Keep(mid.screen.Picture(), "filtered.png");

    // Five Bark make Wisps unlock with their first run: the filter goes, the marker comes.
    mid.Data().Resources.Set(R::Bark, 5);
    mid.Generator(R::Wisps).Unlocked = false;
    mid.screen.Seconds(5.2);
    Keep(mid.screen.Picture(), "new_generator.png");
}
