// The save path: the mid-game record encoded, decoded, and written durably.
// The record matches the mid-game state of tests/interop/SaveInterop.cs, whose
// "bench" mode times the runtime's own serialiser on it: BM_MonoBinaryFormatter
// runs it (when Mono is installed) in the same run, on the same core (a process
// started here keeps this one's processor affinity), as the anchor the two
// figures above it are held against.
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "persistence/PersistData.h"
#include "persistence/SaveMapping.h"
#include "persistence/SaveSerializer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace Verdalune;
using Model::ForestResources;
using Model::ForestType;
using Model::Panels;

Model::SaveModel MidGame() {
    Model::SaveModel m;
    m.resources.emplace();
    for (int i = 1; i <= 40; ++i)
        m.resources->Set(static_cast<ForestResources>(i), i * 1234.5678 + 0.1);
    m.resources->Set(ForestResources::ResistantLeafs, 1e300);
    m.storyProgress.emplace();
    for (int f = 0; f < Model::ForestTypeCount; ++f)
        m.storyProgress->Set(static_cast<ForestType>(f), {});
    for (int s : {1, 9, 3, 4, 5, 2})
        (*m.storyProgress)[ForestType::Regular].Add(s);
    (*m.storyProgress)[ForestType::Burning].Add(30);
    m.currentStory = Utils::OrderedSet<int>{30};
    const Engine::DateTime noon = Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0);
    m.timeStamp = noon.AddSeconds(5 * 3600);
    m.currentForestBeginDate = noon;
    m.unlockedKnowledge = std::vector<int>{3, 1, 7, 12, 5};
    m.seenKnowledge = Utils::OrderedSet<int>{1, 2, 3, 4, 5, 6, 7, 8};
    m.forestHealthProgressed = true;
    m.resetPoints = 4;
    m.restetsCount = 1;
    m.upgradedDetailLevel = 2;
    m.taskId = 12;
    m.taskInitialValue = 1234.5;
    m.CurrentForest = ForestType::Burning;
    m.SavedTravelReq = std::vector<bool>{true, false, true};
    m.seenForests = Utils::OrderedMap<ForestType, bool>{
        {ForestType::Regular, true}, {ForestType::Burning, true}, {ForestType::Storm, false}};
    m.seenPanels = Utils::OrderedMap<Panels, bool>{
        {Panels::Forest, true}, {Panels::Wisps, true}, {Panels::Travel, false}};
    m.upgradedProduction = Utils::OrderedMap<ForestResources, float>{{ForestResources::Root, 0.3f},
                                                                     {ForestResources::Leaf, 0.6f}};
    m.permamentGenerators = Utils::OrderedMap<ForestResources, int>{{ForestResources::Root, 5}};
    m.savedGeneratorsState.emplace();
    for (int i = 1; i <= 24; ++i)
        m.savedGeneratorsState->Set(
            static_cast<ForestResources>(i),
            Model::GeneratorSaveModel{i % 3 != 0, i % 3, static_cast<float>(i) * 0.75f});
    return m;
}

void BM_SaveEncode(benchmark::State& state) {
    const Model::SaveModel m = MidGame();
    // A game saves again and again: time the warm path, as the other two do.
    std::size_t bytes = Core::SaveSerializer::Serialize(m).size();
    for (auto _ : state) {
        auto out = Core::SaveSerializer::Serialize(m);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMicrosecond);

void BM_SaveDecode(benchmark::State& state) {
    const auto bytes = Core::SaveSerializer::Serialize(MidGame());
    // Warm, as a game loading its own saves is: the reader's shapes are known.
    if (auto first = Core::SaveSerializer::Deserialize(bytes); !first) {
        state.SkipWithError(first.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto r = Core::SaveSerializer::Deserialize(bytes);
        if (!r) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SaveDecode)->Unit(benchmark::kMicrosecond);

// The in-memory goal: encode plus decode of the record.
void BM_SaveEncodeDecode(benchmark::State& state) {
    const Model::SaveModel m = MidGame();
    if (auto first = Core::SaveSerializer::Deserialize(Core::SaveSerializer::Serialize(m)); !first) {
        state.SkipWithError(first.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto r = Core::SaveSerializer::Deserialize(Core::SaveSerializer::Serialize(m));
        if (!r) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SaveEncodeDecode)->Unit(benchmark::kMicrosecond);

// The runtime's serialiser, per serialise and per deserialise of the same record
// (microseconds, its first pass a warm-up), or why it cannot be timed.
struct MonoTimes {
    double encode = 0, decode = 0;
    std::string error;
};
MonoTimes TimeMono(int records) {
    static const std::filesystem::path exe = []() -> std::filesystem::path {
        if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0) return {};
        std::string dir = (std::filesystem::temp_directory_path() / "verdalune-bench-mono-XXXXXX").string();
        if (!mkdtemp(dir.data())) return {};
        const std::filesystem::path out = std::filesystem::path(dir) / "Code.exe";
        const std::string compile = "mcs -nologo -out:'" + out.string() + "' '" VERDALUNE_INTEROP_SOURCE "' >&2";
        return std::system(compile.c_str()) == 0 ? out : std::filesystem::path{};
    }();
    MonoTimes t;
    if (exe.empty()) {
        t.error = "Mono (mcs and mono) is not installed, or the interop program does not build";
        return t;
    }
    const std::string run = "mono '" + exe.string() + "' bench " + std::to_string(records);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(run.c_str(), "r"), pclose);
    char line[256];
    while (pipe && std::fgets(line, sizeof line, pipe.get())) {
        double us = 0;
        char what[64] = {};
        if (std::sscanf(line, "%lf us per %63s", &us, what) != 2) continue;
        if (std::string(what) == "serialise") t.encode = us;
        if (std::string(what) == "deserialise") t.decode = us;
    }
    if (t.encode <= 0 || t.decode <= 0) t.error = "the interop program's bench mode gave no figures";
    return t;
}

void BM_MonoBinaryFormatter(benchmark::State& state) {
    const bool decode = state.range(0) != 0;
    for (auto _ : state) {
        const MonoTimes t = TimeMono(1000);
        if (!t.error.empty()) {
            state.SkipWithError(t.error.c_str());
            return;
        }
        state.SetIterationTime((decode ? t.decode : t.encode) * 1e-6);
    }
}
BENCHMARK(BM_MonoBinaryFormatter)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"decode"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

// The whole save of a game as PersistData does it: collect, encode, write a
// temporary file, flush it to the device, keep the backup, rename.
void BM_DurableSave(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "verdalune-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const Engine::Clock clock;
    const Engine::DataDirectory dataDirectory(pattern);
    Core::PersistData p(clock, dataDirectory);
    p.Awake();
    p.GameData = Core::SaveMapping::CreateDefaultGameData(clock.Now());
    for (int i = 1; i <= 40; ++i)
        p.GameData.Resources.Set(static_cast<ForestResources>(i), i * 1234.5678);
    Engine::LogCapture quiet;
    p.Save();
    for (auto _ : state)
        p.Save();
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_DurableSave)->Unit(benchmark::kMicrosecond);

} // namespace
