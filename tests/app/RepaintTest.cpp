// The composed game drawn by the off-screen renderer that paints only where a
// frame differs from the one before, against one that paints every frame whole:
// through a late game with its timers running, taps on whatever can be tapped,
// pop-up windows opening over each other and closing, and the lists dragged.
#include "../support/LateSave.h"
#include "../support/TestGame.h"
#include "app/automation/SceneQuery.h"
#include "engine/render/Font.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFrame.h"
#include "model/IdleIncomeModel.h"
#include "ui/PopUpController.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

using namespace Verdalune;

namespace {

void Collect(Engine::GameObject& o, std::vector<Engine::GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.GetComponent<Engine::Selectable>() && App::Automation::TakesTaps(&o)) out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        Collect(o.GetChild(i), out);
}

} // namespace

TEST(Repaint, TheGamePaintedWhereItChangedLooksAsPaintedWhole) {
    TempDir dir;
    Testing::WriteLateRegularSave(dir.path(), Testing::TestClockStart());
    Testing::TestGame game(Testing::TestGame::Setup{.dataDirectory = dir.path()});
    game.Boot();
    Engine::FontLibrary fonts;
    ASSERT_FALSE(fonts.Init(Engine::FontConfig::Default()).has_value());
    using Engine::SdlRenderer;
    auto whole = SdlRenderer::CreateHeadless(270, 480, fonts, SdlRenderer::Repaint::Everything);
    auto changed = SdlRenderer::CreateHeadless(270, 480, fonts, SdlRenderer::Repaint::WhatChanged);
    ASSERT_TRUE(whole && changed);

    std::mt19937 rng(29);
    auto& popUps = game.Get<UI::PopUpController>();
    Engine::Pointer* pointer = nullptr;
    std::optional<Engine::Vector2> held; // a press being dragged
    const std::function<void()> actions[] = {
        [&] { // a tap on something that takes taps
            std::vector<Engine::GameObject*> tappable;
            Engine::Scene& scene = *game.app.ActiveScene();
            for (std::size_t i = 0; i < scene.rootCount(); ++i)
                Collect(scene.GetRoot(i), tappable);
            if (tappable.empty()) return;
            const auto point = App::Automation::TapPointOf(*tappable[rng() % tappable.size()]);
            if (!point.world) return;
            pointer->Press(*point.world);
            held.reset();
            game.app.RunFixedFrame();
            pointer->BeginFrame();
            pointer->Release(*point.world);
        },
        [&] { popUps.ShowWindow(UI::PopUpWindows::Settings); },
        [&] {
            IdleIncomeModel away;
            away.IdleTime = 3600;
            away.Incomes.Set(Model::ForestResources::Water, 12345);
            popUps.ShowWindow(UI::PopUpWindows::IdleIncome, away);
        },
        [&] { popUps.CloseTopWindow(); },
        [&] { // a press that drags up or down over a few frames
            held = Engine::Vector2{540, static_cast<float>(600 + rng() % 700)};
            pointer->Press(*held);
        },
    };
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE(frame);
        pointer = &Engine::Pointer::Of(*game.app.ActiveScene());
        pointer->BeginFrame();
        if (held) {
            held->y += frame % 40 < 20 ? 35.0f : -35.0f;
            pointer->Move(*held);
            if (rng() % 6 == 0) {
                pointer->Release(*held);
                held.reset();
            }
        } else if (rng() % 4 == 0) {
            actions[rng() % std::size(actions)]();
        }
        game.app.RunFixedFrame();
        Engine::Bitmap shots[2];
        int i = 0;
        for (SdlRenderer* r : {whole.get(), changed.get()}) {
            r->BeginFrame(Engine::UiFrameOptions{}.background);
            Engine::Canvas::DrawAll(*game.app.ActiveScene(), *r);
            shots[i++] = r->Screenshot();
            r->EndFrame();
        }
        ASSERT_EQ(shots[0].pixels, shots[1].pixels);
    }
}
