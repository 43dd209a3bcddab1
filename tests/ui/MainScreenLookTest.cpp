#include "../support/GameFixture.h"
#include "engine/render/Png.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/Consts.h"
#include "model/Extensions.h"
#include "templates/Theme.h"
#include "ui/FilterButton.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace Verdalune;
using R = Model::ForestResources;
using Model::Category;
namespace Theme = Templates::Theme;

namespace {

// Where a test's pictures go when asked for: VERDALUNE_SCREENSHOT_DIR=dir ./tests_ui
void Keep(const Engine::Bitmap& picture, const std::string& name) {
    if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Engine::SavePng(picture, (std::filesystem::path(dir) / name).string()));
    }
}

Engine::Rect WorldRect(Testing::MainScreen& game, std::string_view path) {
    return static_cast<Engine::RectTransform&>(game.Find(path)->transform()).WorldRect();
}

// How far the picture's pixel at a canvas point (world units, y up) is from a colour.
int Distance(const Engine::Bitmap& picture, Engine::Vector2 at, Engine::Color c) {
    const Engine::Rgba p = picture.At(static_cast<int>(at.x * picture.width / 1080),
                                      static_cast<int>((1920 - at.y) * picture.height / 1920));
    const auto channel = [](std::uint8_t v, float f) {
        return std::abs(v - static_cast<int>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f));
    };
    return std::max({channel(p.r, c.r), channel(p.g, c.g), channel(p.b, c.b)});
}

// A point on a row's rim, in the middle of its left edge.
Engine::Vector2 Rim(Testing::MainScreen& game, std::string_view row) {
    const Engine::Rect r = WorldRect(game, row);
    return {r.x + 4, r.y + r.height / 2};
}

// Every text on the main screen fits its box.
void ExpectTextsFit(Testing::MainScreen& game) {
    for (Engine::Text* text : game.Main().gameObject().GetComponentsInChildren<Engine::Text>()) {
        const Engine::Rect box = static_cast<Engine::RectTransform&>(text->transform()).rect();
        EXPECT_LE(text->RenderedWidth(), box.width + 1) << text->gameObject().Path() << ": " << text->text();
        EXPECT_LE(text->RenderedHeight(), box.height + 1) << text->gameObject().Path() << ": " << text->text();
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

// The main screen at 540 x 960 in four states: the rows' rims in their states'
// colours, the tab shown marked, the filter applied ringed, the new-generator marker.
TEST(MainScreenLook, FirstStartMidGameFilteredAndNew) {
    Testing::MainScreen first(App::RendererKind::Headless);
    first.screen.Seconds(0.5);
    const Engine::Bitmap start = first.screen.Picture();
    Keep(start, "first_start.png");
    EXPECT_LT(Distance(start, Rim(first, "WaterGenerator"), Core::Consts::NewColor), 24);
    const Engine::Rect tab = WorldRect(first, "LocationButton_Forest/_Selection");
    EXPECT_LT(Distance(start, {tab.center().x - 65, tab.y + tab.height - 20}, Theme::White), 24);
    ExpectTextsFit(first);

    Testing::MainScreen mid(App::RendererKind::Headless);
    MidGame(mid.Data());
    mid.screen.Seconds(0.5);
    const Engine::Bitmap midGame = mid.screen.Picture();
    Keep(midGame, "mid_game.png");
    EXPECT_LT(Distance(midGame, Rim(mid, "WaterGenerator"), Core::Consts::DefaultColor), 24);
    EXPECT_LT(Distance(midGame, Rim(mid, "RootGenerator"), Core::Consts::CanBuyColor), 24);
    ExpectTextsFit(mid);

    mid.Tap("BuyCountButton");
    mid.Tap("FilterPanelView/_ListContent/Generator");
    mid.screen.Seconds(0.3);
    ASSERT_TRUE(mid.Reveal("BarkGenerator/actionButton"));
    const Engine::Bitmap filtered = mid.screen.Picture();
    Keep(filtered, "filtered.png");
    const Engine::Rect chip = WorldRect(mid, "_ListContent/Generator");
    EXPECT_LT(Distance(filtered, {chip.center().x, chip.y - 4}, Utils::Extensions::GetColor(Category::Generator)), 24);
    EXPECT_LT(Distance(filtered, Rim(mid, "BarkGenerator"), Core::Consts::NewColor), 24);
    ExpectTextsFit(mid);

    // Five Bark make Wisps unlock with their first run: the filter goes, the marker comes.
    mid.Data().Resources.Set(R::Bark, 5);
    mid.Generator(R::Wisps).Unlocked = false;
    mid.screen.Seconds(5.2);
    const Engine::Bitmap fresh = mid.screen.Picture();
    Keep(fresh, "new_generator.png");
    const Engine::Rect marker = WorldRect(mid, "_NewGeneratorHighlight");
    EXPECT_LT(Distance(fresh, {marker.x + 30, marker.center().y}, Theme::Gold), 40);
}

// A late game: every category seen, more resources than the card shows at once.
// The chips stay clear of the buy-count button and each can be reached and
// tapped; the resource rows the card shows are whole, the others reached by a drag.
TEST(MainScreenLook, ALateToolbarAndResourcesCardShowWholePieces) {
    Testing::MainScreen game(App::RendererKind::Headless);
    MidGame(game.Data());
    game.Data().SeenGeneratorCategory.assign(Model::CategoryCount, true);
    for (R r : {R::Bark, R::Wisps, R::Acorn, R::Fruit, R::Ants, R::Soil})
        game.Data().Resources.Set(r, 10);
    Core::PersistData::OnloadDataComplete.Invoke();
    for (R r : {R::Water, R::Root, R::Leaf, R::Energy, R::Branch, R::Resin, R::Bark, R::Wisps, R::Acorn, R::Fruit,
                R::Ants, R::Soil})
        game.Handler().UpdateBalances(r);
    game.screen.Seconds(0.5);

    const Engine::Rect bar = WorldRect(game, "FilterPanelView");
    EXPECT_LT(bar.x + bar.width, WorldRect(game, "BuyCountButton").x);
    const auto inside = [](const Engine::Rect& outer, const Engine::Rect& r) {
        return r.x >= outer.x - 0.5f && r.x + r.width <= outer.x + outer.width + 0.5f;
    };
    for (std::string chip : {"Action", "Generator", "Producer", "Job", "Dangers"}) {
        const std::string path = "FilterPanelView/_ListContent/" + chip;
        if (!inside(bar, WorldRect(game, path))) {
            // Off the bar's end: the strip slides sideways under a finger.
            const Engine::Rect r = WorldRect(game, path);
            game.screen.Drag({bar.x + bar.width - 40, bar.center().y}, {bar.x - r.x - 20, 0});
        }
        EXPECT_TRUE(inside(bar, WorldRect(game, path))) << chip;
        ASSERT_TRUE(game.Tap(path));
        EXPECT_TRUE(game.Get<UI::FilterButton>("_ListContent/" + chip).Toggled()) << chip;
    }

    const Engine::Rect view = WorldRect(game, "ResourcesPanel/Card/FoldButton/_ListContent");
    int whole = 0, hidden = 0;
    const Engine::GameObject& content = *game.Find("ResourcesPanel/Card/FoldButton/_ListContent/Content");
    for (std::size_t i = 0; i < content.childCount(); ++i) {
        const Engine::GameObject* slot = &content.GetChild(i);
        const Engine::Rect r = static_cast<Engine::RectTransform&>(slot->transform()).WorldRect();
        const bool in = r.y >= view.y - 0.5f && r.y + r.height <= view.y + view.height + 0.5f;
        const bool out = r.y + r.height <= view.y + 0.5f || r.y >= view.y + view.height - 0.5f;
        EXPECT_TRUE(in || out) << slot->name() << " is cut by the card's edge";
        whole += in ? 1 : 0;
        hidden += out ? 1 : 0;
    }
    EXPECT_GE(whole, 4);
    EXPECT_GT(hidden, 0);
    Keep(game.screen.Picture(), "late_toolbar.png");
}
