// The story in a composed game: the handler's look for a due page in a late
// Regular game (everything up to page 16 seen, nothing due), and opening the
// album at a forest whose every page was seen, headless with the software
// renderer: the window, its cards and its book of thumbnails built and drawn,
// with its pictures painted already and, once, the first opening that paints them.
#include "BootedGame.h"
#include "LateGame.h"
#include "app/Application.h"
#include "engine/di/Container.h"
#include "features/album/AlbumStoryList.h"
#include "features/album/StoryAlbumView.h"
#include "features/story/StoryHandler.h"
#include "ui/PopUpController.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Verdalune;
using Model::ForestType;

using Bench::Booted;

void BM_StoryCheckLateGame(benchmark::State& state) {
    Booted game(App::RendererKind::None);
    Model::GameData& data = game.Get<Core::PersistData>().GameData;
    data.Resources = LateGame::Regular().Resources;
    for (int id = 1; id <= 16; ++id)
        data.CurrentStory.Add(id);
    Core::StoryHandler& story = game.Get<Core::StoryHandler>();
    // Every call is a frame on which the check is due.
    for (auto _ : state) {
        story.Update(Core::StoryHandler::StoryCheckSeconds);
        benchmark::ClobberMemory();
    }
    if (!story.StoryQueue.empty()) state.SkipWithError("a page became due");
}

// Every Regular page seen; opens the album with its book at Regular's first page and draws it.
UI::Story::StoryAlbumView* OpenAlbum(Booted& game) {
    Model::GameData& data = game.Get<Core::PersistData>().GameData;
    for (int id = 1; id <= 18; ++id)
        data.StoryProgress[ForestType::Regular].Add(id);
    auto& view = *static_cast<UI::Story::StoryAlbumView*>(
        game.Get<UI::PopUpController>().ShowWindow(UI::PopUpWindows::AlbumView));
    view._StoriesList->SetUpAlbum(game.Get<Core::StoryHandler>().GetStoryList(ForestType::Regular),
                                  ForestType::Regular);
    game.app->RunFixedFrame();
    return &view;
}

// Once per run: the pictures are painted on the way (then kept).
void BM_OpenAlbumFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Booted game(App::RendererKind::Headless);
            state.ResumeTiming();
            OpenAlbum(game);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_OpenAlbumAtAForestFullySeen(benchmark::State& state) {
    Booted game(App::RendererKind::Headless);
    const auto open = [&] { return OpenAlbum(game); };
    open()->Close();
    game.app->RunFixedFrame();
    for (auto _ : state) {
        UI::Story::StoryAlbumView* view = open();
        state.PauseTiming();
        view->Close();
        game.app->RunFixedFrame();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_StoryCheckLateGame);
BENCHMARK(BM_OpenAlbumAtAForestFullySeen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAlbumFirstTime)->Unit(benchmark::kMillisecond)->Iterations(3);
