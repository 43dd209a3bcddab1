// How long the game's art takes: registering it, one icon, one story page, everything.
#include "art/ArtKit.h"
#include "art/ArtNames.h"
#include "art/GameArt.h"
#include "art/ResourceIcons.h"
#include "art/Scenes.h"
#include "art/Sounds.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/GlyphRaster.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace Verdalune;

namespace {

std::shared_ptr<Engine::GlyphRaster> SharedRaster() {
    static auto raster = std::make_shared<Engine::GlyphRaster>();
    return raster;
}

void RegisterEverything(benchmark::State& state) {
    for (auto _ : state) {
        Engine::AssetStore store;
        Art::RegisterGameArt(store, SharedRaster());
        benchmark::DoNotOptimize(store.SpriteNames().size());
    }
}
BENCHMARK(RegisterEverything)->Unit(benchmark::kMicrosecond);

// Cold: a fresh raster each time, so the font is opened and the glyph rasterised.
void FirstIconCold(benchmark::State& state) {
    for (auto _ : state) {
        Art::ArtKit kit(std::make_shared<Engine::GlyphRaster>());
        benchmark::DoNotOptimize(Art::MakeResourceIcon(kit, "Water", Art::BigIconSize, true));
    }
}
BENCHMARK(FirstIconCold)->Unit(benchmark::kMillisecond);

void OneBigIconWarm(benchmark::State& state) {
    Art::ArtKit kit(SharedRaster());
    for (auto _ : state) benchmark::DoNotOptimize(Art::MakeResourceIcon(kit, "PlanterAnt", Art::BigIconSize, true));
}
BENCHMARK(OneBigIconWarm)->Unit(benchmark::kMillisecond);

void OneStoryPicture(benchmark::State& state) {
    Art::ArtKit kit(SharedRaster());
    for (auto _ : state) benchmark::DoNotOptimize(Art::MakeStoryPicture(kit, "regular_story1"));
}
BENCHMARK(OneStoryPicture)->Unit(benchmark::kMillisecond);

void Music(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Art::MakeSound(Art::MusicClip));
}
BENCHMARK(Music)->Unit(benchmark::kMillisecond);

// What the first screen needs: every big picture (the sprite service loads them all),
// the location icons, the inline icons of the first forest and the first story page.
void LoadFirstScreen(Engine::AssetStore& store) {
    for (const auto& [atlas, name] : store.SpriteNames())
        if (atlas.starts_with("Sprites/ForestResources/")) benchmark::DoNotOptimize(store.GetSprite(atlas, name));
    for (const char* r : {"Water", "Root", "Leaf", "Bark", "Energy", "Wisps"})
        benchmark::DoNotOptimize(store.GetSprite(Art::ResourceIconsAtlas, Art::SmallIconName(r)));
    benchmark::DoNotOptimize(store.GetSprite("regular_story1"));
}

void FirstScreen(benchmark::State& state) {
    for (auto _ : state) {
        Engine::AssetStore store;
        Art::RegisterGameArt(store, std::make_shared<Engine::GlyphRaster>());
        LoadFirstScreen(store);
    }
}
BENCHMARK(FirstScreen)->Unit(benchmark::kMillisecond);

// A later start: the same pictures read back from the disk cache the first start filled.
void FirstScreenFromCache(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "verdalune_bench_art_cache";
    std::filesystem::remove_all(dir);
    {
        Engine::AssetStore store;
        Art::RegisterGameArt(store, nullptr, dir);
        LoadFirstScreen(store);
    }
    for (auto _ : state) {
        Engine::AssetStore store;
        Art::RegisterGameArt(store, nullptr, dir);
        LoadFirstScreen(store);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(FirstScreenFromCache)->Unit(benchmark::kMillisecond);

void AllPictures(benchmark::State& state) {
    for (auto _ : state) {
        Engine::AssetStore store;
        Art::RegisterGameArt(store, SharedRaster());
        for (const auto& [atlas, name] : store.SpriteNames()) benchmark::DoNotOptimize(store.GetSprite(atlas, name));
    }
}
BENCHMARK(AllPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
