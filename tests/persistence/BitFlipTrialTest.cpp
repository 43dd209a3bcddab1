// The single-bit-flip trial: one bit of a mid-game save flipped, and the game
// started on it, for every bit of the file or a seeded sample of them. Each start
// must load exactly the state that was saved, or say the file is damaged and load
// the backup. Run on a save the game wrote (with its check file), and on the same
// save as another program would have written it (no check file), where the
// decoder alone stands guard: there a flip may still change a number unseen, so
// that part is counted, and only the worst (every balance reset without a word,
// or damage reported without the backup loaded) breaks the trial.
//
//   VERDALUNE_FLIP_BITS=all|N   every bit, or N bits drawn (default 2000)
//   VERDALUNE_FLIP_SEED=S       the draw (default: a new one, printed)
// scripts/bit-flip-trial.sh runs it on its own.

#include "persistence/PersistData.h"

#include "../support/SaveModelDump.h"
#include "../support/MadePersistData.h"
#include "../support/StaticEvents.h"
#include "../support/TempDir.h"
#include "content/TasksDefinition.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "persistence/SaveFileStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Verdalune;
using Core::PersistData;
using Core::SaveFileStore;
using Model::ForestResources;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class BitFlipTrial : public ::testing::Test {
protected:
    void TearDown() override { Testing::ExpectNoStaticListeners(); }

    std::unique_ptr<PersistData> Make() { return Testing::MakePersistData(clock, dataDir); }
    // The state a start loads, as the record its next save would write, and
    // whether its balances are those of a first start (Water 5, nothing else).
    struct Loaded {
        std::string state;
        bool balancesWiped = false;
    };
    Loaded Load() {
        auto p = Make();
        p->Load();
        const Utils::ResourceDict& r = p->GameData.Resources;
        return {InteropDump::Dump(p->CreateSaveModel()), r.Count() == 1 && r.Get(ForestResources::Water) == 5.0};
    }
    fs::path Folder() const { return dir.path() / "userData"; }
    fs::path File() const { return Folder() / "forestdefault.dat"; }

    // Two saves of a game some way in: the backup, then the file.
    void SaveMidGame() {
        auto p = Make();
        p->Load();
        Model::GameData& g = p->GameData;
        g.Resources.Set(ForestResources::Water, 81234.5);
        g.Resources.Set(ForestResources::Root, 23);
        g.Resources.Set(ForestResources::Leaf, 7.25);
        g.Resources.Set(ForestResources::Wisps, 3);
        for (Model::Generator& gen : g.Generators)
            if (g.Resources.Get(gen.Resource) > 0) {
                gen.Unlocked = true;
                gen.State = Model::GeneratorState::CanBuy;
                gen.TimerCurrent = 0.25f;
            }
        g.StoryProgress[Model::ForestType::Regular].Add(1);
        g.CurrentStory.Add(1);
        g.SeenKnowledge.Add(0);
        g.SeenPanels.Set(Model::Panels::Wisps, true);
        g.TaskState = Model::TaskState{Core::TasksDefinition::PrepareTasks(Model::ForestType::Regular).at(2), 17};
        p->Save();
        g.Resources.Set(ForestResources::Water, 91234.5);
        g.Resources.Set(ForestResources::Ants, 2);
        g.StoryProgress[Model::ForestType::Regular].Add(2);
        g.CurrentStory.Add(2);
        p->Save();
        ASSERT_FALSE(p->LastSaveError());
    }

    TempDir dir;
    Engine::DataDirectory dataDir{dir.path()};
    Engine::Clock clock{Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0)};
};

struct Tally {
    std::size_t same = 0, backup = 0, changed = 0, broken = 0;
};

TEST_F(BitFlipTrial, EveryFlipLoadsTheSavedStateOrIsReportedDamagedWithTheBackupUsed) {
    SaveMidGame();
    const std::string file = Read(File()), check = Read(SaveFileStore::CheckPath(File()));
    const std::string backup = Read(SaveFileStore::BackupPath(File()));
    const std::string backupCheck = Read(SaveFileStore::CheckPath(SaveFileStore::BackupPath(File())));
    EXPECT_FALSE(check.empty()) << "every save the game writes has its check file";
    const std::string saved = Load().state;
    fs::remove(File());
    fs::remove(SaveFileStore::CheckPath(File()));
    const std::string fromBackup = Load().state;
    ASSERT_NE(saved, fromBackup);

    const std::size_t bits = file.size() * 8;
    const char* asked = std::getenv("VERDALUNE_FLIP_BITS");
    const bool every = asked && std::string(asked) == "all";
    const std::size_t count = every ? bits : std::min<std::size_t>(bits, asked ? std::strtoull(asked, nullptr, 10) : 2000);
    const char* seedText = std::getenv("VERDALUNE_FLIP_SEED");
    const std::uint64_t seed = seedText ? std::strtoull(seedText, nullptr, 10) : std::random_device{}();
    std::vector<std::size_t> chosen(bits);
    std::iota(chosen.begin(), chosen.end(), std::size_t{0});
    if (!every) {
        std::mt19937_64 draw(seed);
        std::shuffle(chosen.begin(), chosen.end(), draw);
        chosen.resize(count);
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VERDALUNE_FLIP_SEED repeats the draw)");

    const auto started = std::chrono::steady_clock::now();
    for (const bool withCheck : {true, false}) {
        Tally tally;
        std::size_t failures = 0;
        for (const std::size_t bit : chosen) {
            fs::remove_all(Folder());
            fs::create_directories(Folder());
            std::string flipped = file;
            flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
            Write(File(), flipped);
            Write(SaveFileStore::BackupPath(File()), backup);
            if (withCheck) {
                Write(SaveFileStore::CheckPath(File()), check);
                Write(SaveFileStore::CheckPath(SaveFileStore::BackupPath(File())), backupCheck);
            }
            Engine::LogCapture log;
            const Loaded loaded = Load();
            const bool reported = log.Contains(Engine::LogLevel::Error, "forestdefault.dat cannot be read") &&
                                  log.Contains(Engine::LogLevel::Warning, "Loaded the backup save");
            bool movedAside = false;
            for (const auto& e : fs::directory_iterator(Folder()))
                movedAside = movedAside || e.path().filename().string().starts_with("forestdefault.dat.damaged-");
            if (loaded.state == saved && !reported) {
                ++tally.same;
            } else if (loaded.state == fromBackup && reported && movedAside) {
                ++tally.backup;
            } else if (!withCheck && !reported && !loaded.balancesWiped) {
                ++tally.changed; // a number changed unseen: what only the check file sees
            } else {
                ++tally.broken;
                if (++failures <= 5)
                    ADD_FAILURE() << (withCheck ? "with" : "without") << " its check file, bit " << bit % 8
                                  << " of byte " << bit / 8 << ": "
                                  << (reported              ? "reported damaged, but the backup did not load"
                                      : loaded.balancesWiped ? "every balance reset, without a word"
                                                             : "a changed state loaded without a word");
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("bit-flip trial %s check file: %zu of %zu bits (%s, seed %llu) of a %zu-byte save: %zu loaded "
                    "as saved, %zu reported damaged with the backup used, %zu loaded changed unseen, %zu broken "
                    "(%.1f s so far)\n",
                    withCheck ? "with its" : "without a", chosen.size(), bits, every ? "every bit" : "a sample",
                    static_cast<unsigned long long>(seed), file.size(), tally.same, tally.backup, tally.changed,
                    tally.broken, seconds);
        std::fflush(stdout);
        EXPECT_EQ(tally.broken, 0u);
        if (withCheck) {
            EXPECT_EQ(tally.changed, 0u);
            // The check catches every single flip: nothing loads as if it were whole.
            EXPECT_EQ(tally.same, 0u);
        }
    }
}

} // namespace
