/*
 * Measures the knowledge cards with the real font and layout, forest by forest, by swapping the
 * forest and its items in the running game's data. All items are marked seen first, which makes
 * the list show every card whatever the balances, and the load event then rebuilds the cards. For
 * one forest it also sets balances, opens the list and can save pictures of it.
 */
#include "../../support/GameFixture.h"
#include "content/ForestDefinition.h"
#include "content/WispKnowledgeDefinition.h"
#include "engine/render/Png.h"
#include "engine/assets/Bitmap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/knowledge/WispKnowledgeList.h"
#include "model/Extensions.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace Verdalune;
using Model::ForestType;

namespace {
// Where the pictures go when asked for: VERDALUNE_SCREENSHOT_DIR=dir ./tests_features
void Keep(const Engine::Bitmap& picture, const std::string& name) {
    // Without the variable nothing is written, so an ordinary run leaves no files behind.
    if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Engine::SavePng(picture, (std::filesystem::path(dir) / name).string()));
    }
}
} // namespace

// Every card of every forest, in both views, keeps its texts inside their boxes.
TEST(WispKnowledgeLook, EveryCardOfEveryForestFitsItsTexts) {
    Testing::MainScreen game(App::RendererKind::Headless);
    game.screen.Frames(1);
    auto& list = game.game.Get<UI::WispKnowledgeList>();
    ASSERT_TRUE(game.Tap("LocationButton_Forest"));
    for (int f = 0; f < Model::ForestTypeCount; ++f) {
        const auto forest = static_cast<ForestType>(f);
        SCOPED_TRACE(Utils::Extensions::Readable(forest));
        Model::GameData& data = game.Data();
        data.CurrentForest = Core::ForestDefinition::GetForestModelFromType(forest);
        // Forest and items are replaced directly rather than by a migration, so the load event
        // below is what makes the list build cards for them.
        data.WispKnowledge = Core::WispKnowledgeDefinition{}.PrepareWispKnowledge(forest);
        for (const auto& item : data.WispKnowledge) data.SeenKnowledge.Add(item.ID);
        Core::PersistData::OnloadDataComplete.Invoke(); // its cards, every one shown (seen)
        list.RefreshView();
        // No frame has run since the rebuild, so the layout is worked out here; the boxes below
        // would otherwise not be up to date.
        Engine::Canvas::LayoutAll(*game.game.app.ActiveScene());
        for (UI::WispKnowledgePanel* card : list.Panels()) {
            ASSERT_TRUE(card->gameObject().activeSelf());
            for (Engine::Text* text : card->gameObject().GetComponentsInChildren<Engine::Text>()) {
                const Engine::Rect box = static_cast<Engine::RectTransform&>(text->transform()).rect();
                // Allows one unit over the box for rounding: a box 200 wide accepts a text of 201.
                EXPECT_LE(text->RenderedWidth(), box.width + 1) << text->gameObject().Path() << ": " << text->text();
                EXPECT_LE(text->RenderedHeight(), box.height + 1) << text->gameObject().Path() << ": " << text->text();
            }
            // The price tags stay in their row, clear of the button.
            const Engine::Rect row = static_cast<Engine::RectTransform*>(card->costPanel)->WorldRect();
            for (const auto& [resource, slot] : card->costSlots) {
                const Engine::Rect tag =
                    static_cast<Engine::RectTransform*>(slot.costText->transform().parent())->WorldRect();
                // Compares right edges in world units, again with one unit to spare.
                EXPECT_LE(tag.x + tag.width, row.x + row.width + 1) << card->gameObject().Path();
            }
        }
        if (forest == ForestType::Regular) {
            // The cards as a player sees them, some affordable, a few scrolled down.
            data.Resources.Set(Model::ForestResources::Wisps, 40);
            // Only the Wisps balance is announced below; these amounts reach the cards through the
            // rebuild that follows.
            data.Resources.Set(Model::ForestResources::ForestEssence, 2000);
            data.Resources.Set(Model::ForestResources::Soil, 30000);
            game.Handler().UpdateBalances(Model::ForestResources::Wisps); // the Wisps tab shows
            Core::PersistData::OnloadDataComplete.Invoke();
            game.screen.Seconds(UI::WispKnowledgeList::RefreshSeconds);
            EXPECT_TRUE(game.Tap("LocationButton_Wisps"));
            game.screen.Frames(2);
            Keep(game.screen.Picture(), "wisps-cards.png");
            Engine::GameObject* cards = game.Find("WispKnowledgeList/WispList");
            game.screen.Drag(*Engine::Canvas::FindTapPoint(*cards), {0, 1100});
            Keep(game.screen.Picture(), "wisps-cards-scrolled.png");
            EXPECT_TRUE(game.Tap("LocationButton_Forest"));
        }
        // Leaves no seen marks behind, so the next forest's cards are shown by its own ids.
        data.SeenKnowledge.Clear();
    }
    game.game.app.Quit();
}
