#include "../../ui/GameFixture.h"
#include "content/ForestDefinition.h"
#include "content/WispKnowledgeDefinition.h"
#include "engine/render/Png.h"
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
        data.WispKnowledge = Core::WispKnowledgeDefinition{}.PrepareWispKnowledge(forest);
        for (const auto& item : data.WispKnowledge) data.SeenKnowledge.Add(item.ID);
        Core::PersistData::OnloadDataComplete.Invoke(); // its cards, every one shown (seen)
        list.RefreshView();
        Engine::Canvas::LayoutAll(*game.game.app.ActiveScene());
        for (UI::WispKnowledgePanel* card : list.Panels()) {
            ASSERT_TRUE(card->gameObject().activeSelf());
            for (Engine::Text* text : card->gameObject().GetComponentsInChildren<Engine::Text>()) {
                const Engine::Rect box = static_cast<Engine::RectTransform&>(text->transform()).rect();
                EXPECT_LE(text->RenderedWidth(), box.width + 1) << text->gameObject().Path() << ": " << text->text();
                EXPECT_LE(text->RenderedHeight(), box.height + 1) << text->gameObject().Path() << ": " << text->text();
            }
            // The price tags stay in their row, clear of the button.
            const Engine::Rect row = static_cast<Engine::RectTransform*>(card->costPanel)->WorldRect();
            for (const auto& [resource, slot] : card->costSlots) {
                const Engine::Rect tag =
                    static_cast<Engine::RectTransform*>(slot.costText->transform().parent())->WorldRect();
                EXPECT_LE(tag.x + tag.width, row.x + row.width + 1) << card->gameObject().Path();
            }
        }
        data.SeenKnowledge.Clear();
    }
    game.game.app.Quit();
}
