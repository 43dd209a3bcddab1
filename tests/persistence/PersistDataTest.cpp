/*
 * Runs the game's saving and loading against real files in a temporary folder, from a first start
 * through restarts, pauses and damaged files to writes that fail or stop halfway. A typical test
 * changes the state in memory, saves it, and then either decodes the file directly or loads it
 * again, in the same object or in a fresh one that stands for a restart. Time away comes from a
 * clock the tests move by hand. Captured log lines and static events show what was reported along
 * the way.
 */
#include "persistence/PersistData.h"

#include "content/TasksDefinition.h"
#include "economy/GameHandler.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Files.h"
#include "persistence/SaveFileStore.h"
#include "persistence/SaveSerializer.h"
#include "../support/MadePersistData.h"
#include "../support/StaticEvents.h"
#include "../support/TempDir.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Verdalune;
using Core::PersistData;
using Core::SaveFileStore;
using Engine::DateTime;
using Engine::LogCapture;
using Engine::LogLevel;
using Model::Category;
using Model::ForestResources;
using Model::ForestType;
using Model::Panels;
using Model::UpgradeType;

namespace {

// The clock, folder and data directory are shared by every object that Make builds in a test,
// which is what lets one object load what another saved. dataDir_ takes its path from root_, so
// root_ has to be declared first.
class PersistDataTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dataDir_.Lock()) << "held as the application holds it"; }
    // Subscriptions held as locals in a test body are gone by now, so a listener found here was
    // left behind by something else.
    void TearDown() override { Testing::ExpectNoStaticListeners(); }

    std::unique_ptr<PersistData> Make() { return Testing::MakePersistData(clock, dataDir_); }
    // Saved by one object, loaded by a fresh one (a restart).
    std::unique_ptr<PersistData> Restart(PersistData& p) {
        // Save and load happen at the same clock time, so a restart counts as no time away unless
        // the caller moves the clock in between.
        p.Save();
        auto next = Make();
        next->Load();
        return next;
    }
    fs::path File() const { return root_ / "userData" / "forestdefault.dat"; }
    // Decodes the main file itself without going through Load, so a fallback to the backup or to
    // the default state cannot hide what was written.
    Model::SaveModel FileRecord() const {
        std::ifstream f(File(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
        auto r = Core::SaveSerializer::Deserialize(bytes);
        EXPECT_TRUE(r) << r.error;
        return r ? *r.record : Model::SaveModel{};
    }
    // Writes past the store: the backup and any check file stay as the last save left them, so
    // after a save the bytes put here no longer match their check.
    void WriteFile(const fs::path& p, const std::string& bytes) const {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // The saves moved aside (without the check files that went with them).
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(File().parent_path()))
            if (const std::string name = e.path().filename().string();
                name.find(".damaged-") != std::string::npos && !name.ends_with(".sum"))
                out.push_back(e.path());
        return out;
    }
    // The save, its backup and their check files: all a save folder should hold.
    bool SaveFiles(const fs::path& p) const {
        // Temporary files and saves moved aside are not on this list, so a folder scan with it
        // fails on leftovers of either kind.
        for (const fs::path& own : {File(), SaveFileStore::BackupPath(File())})
            if (p == own || p == SaveFileStore::CheckPath(own)) return true;
        return false;
    }

    // A game some way in: balances, generators, story, knowledge with an upgrade, a task.
    static void PlayMidGame(PersistData& p) {
        Model::GameData& g = p.GameData;
        g.Resources.Set(ForestResources::Water, 1234.5);
        g.Resources.Set(ForestResources::Root, 3);
        // A huge balance, compared exactly after the restarts, shows that doubles pass through the
        // file without loss.
        g.Resources.Set(ForestResources::Bark, 1e300);
        for (Model::Generator& gen : g.Generators) {
            if (gen.Resource == ForestResources::Water || gen.Resource == ForestResources::Root) {
                gen.Unlocked = true;
                gen.State = Model::GeneratorState::CanBuy;
                gen.TimerCurrent = 0.5f;
            }
        }
        // 2 goes in before 1, so the comparison after a restart also covers steps that were not
        // added in ascending order.
        g.StoryProgress[ForestType::Regular].Add(2);
        g.StoryProgress[ForestType::Regular].Add(1);
        g.CurrentStory.Add(2);
        g.SeenKnowledge.Add(4);
        g.SeenPanels.Set(Panels::Wisps, true);
        g.CurrentForest->TravelRequirement.at(0).Bought = true;
        for (Model::WispKnowledgeModel& k : g.WispKnowledge) {
            // Applies one production upgrade and stops. Its effect lands in the temporary
            // upgrades, where a second application at load would show.
            if (k.Upgrade && k.Upgrade->Type == UpgradeType::PRODUCTION) {
                k.Unlocked = true;
                p.ApplyWispUpgrade(k);
                break;
            }
        }
        g.ResetUpgrades->PermanentGenerator[ForestResources::Root] = 5;
        g.ResetUpgrades->PermanentProductionBoost[ForestResources::Leaf] = 0.3f;
        g.ResetUpgrades->DetailLevel = 2;
        g.TaskState = Model::TaskState{Core::TasksDefinition::PrepareTasks(ForestType::Regular).at(1), 42.5};
        p.ForesHealthProgressed = true;
    }

    Engine::Clock clock{DateTime::FromParts(2026, 3, 10, 12, 0, 0)};
    TempDir root_;
    Engine::DataDirectory dataDir_{root_.path()};
};

TEST_F(PersistDataTest, FirstStartBuildsTheDefaultStateAndTheFileAppearsAtTheFirstPause) {
    LogCapture log;
    auto p = Make();
    int loaded = 0;
    // Subscribed before OnEnable, because the load runs inside that call and its event would
    // otherwise be missed.
    const Engine::Subscription loads = PersistData::OnloadDataComplete.Subscribe([&] { ++loaded; });
    p->OnEnable();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(log.Contains("data path: " + (root_ / "userData").string()));
    EXPECT_TRUE(log.Contains("Calling Load game"));
    EXPECT_TRUE(log.Contains("Loading game"));
    EXPECT_TRUE(log.Contains("Load data completed"));
    const Model::GameData& g = p->GameData;
    std::vector<std::pair<ForestResources, double>> balances(g.Resources.begin(), g.Resources.end());
    // Compares the whole content, so a stray second balance fails as surely as a wrong amount of
    // Water.
    EXPECT_EQ(balances, (std::vector<std::pair<ForestResources, double>>{{ForestResources::Water, 5.0}}));
    for (const auto& [forest, seen] : g.SeenForestType)
        EXPECT_EQ(seen, forest == ForestType::Regular);
    EXPECT_EQ(g.SeenForestType.Count(), 8u);
    for (const auto& [panel, seen] : g.SeenPanels)
        EXPECT_EQ(seen, panel == Panels::Forest);
    EXPECT_EQ(g.SeenGeneratorCategory, (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_EQ(g.StoryProgress.Count(), 8u);
    EXPECT_FALSE(g.TaskState);
    EXPECT_FALSE(p->IdleIncomeModel);
    EXPECT_FALSE(g.Generators.empty());
    EXPECT_EQ(g.CurrentForest->Type, ForestType::Regular);
    // Starting and loading write nothing; the file comes with the pause below.
    EXPECT_FALSE(fs::exists(File()));

    p->OnApplicationPause(true);
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_TRUE(log.Contains("pausing application"));
    EXPECT_TRUE(log.Contains("Calling Save game"));
    EXPECT_TRUE(log.Contains("Saving game"));
}

TEST_F(PersistDataTest, AZeroLengthFileIsAMissingFile) {
    WriteFile(File(), "");
    LogCapture log;
    auto p = Make();
    p->Load();
    EXPECT_EQ(p->GameData.Resources[ForestResources::Water], 5.0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The empty file stays where it is. It is not treated as damage: no error is logged and
    // nothing is moved aside.
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(PersistDataTest, ARestartBringsBackTheProgressAndReappliesKnowledgeOnce) {
    auto p = Make();
    p->Load();
    PlayMidGame(*p);
    // A copy taken before the first save, so both restarted games are measured against the
    // original state and not against each other.
    const Model::GameData before = p->GameData;
    clock.Advance(5);
    auto q = Restart(*p);
    clock.Advance(5);
    // The second round saves what the first one loaded. If loading added an upgrade on top of a
    // saved value, q might still look right, but r would have it twice.
    auto r = Restart(*q); // a second round must not compound anything
    for (PersistData* x : {q.get(), r.get()}) {
        const Model::GameData& g = x->GameData;
        EXPECT_EQ(g.Resources[ForestResources::Water], 1234.5);
        EXPECT_EQ(g.Resources[ForestResources::Bark], 1e300);
        EXPECT_EQ(g.StoryProgress, before.StoryProgress);
        EXPECT_EQ(g.CurrentStory, before.CurrentStory);
        EXPECT_EQ(g.SeenKnowledge, before.SeenKnowledge);
        EXPECT_EQ(g.SeenPanels, before.SeenPanels);
        EXPECT_EQ(g.SeenForestType, before.SeenForestType);
        EXPECT_TRUE(g.CurrentForest->TravelRequirement.at(0).Bought);
        EXPECT_EQ(g.TaskState, before.TaskState);
        EXPECT_EQ(g.ResetUpgrades->PermanentGenerator, before.ResetUpgrades->PermanentGenerator);
        EXPECT_EQ(g.ResetUpgrades->PermanentProductionBoost, before.ResetUpgrades->PermanentProductionBoost);
        EXPECT_EQ(g.ResetUpgrades->DetailLevel, 2);
        EXPECT_EQ(g.TemporaryProductionUpgrades, before.TemporaryProductionUpgrades);
        // The clock has moved 5 s before each restart, so a start date taken anew at load would
        // differ here.
        EXPECT_EQ(g.CurrentForestBeginDate, before.CurrentForestBeginDate);
        EXPECT_TRUE(x->ForesHealthProgressed);
        const Model::Generator* root = g.FindGenerator(ForestResources::Root);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->Unlocked);
        EXPECT_EQ(root->State, Model::GeneratorState::CanBuy);
        EXPECT_EQ(root->TimerCurrent, 0.5f);
        // The clock moves before each Restart, not between its save and its load, so this is 0.5 +
        // 0.
        EXPECT_EQ(root->IdleTime, 0.5f); // saved timer + no time away
        EXPECT_TRUE(g.SeenGeneratorCategory[static_cast<int>(root->Category)]);
    }
}

TEST_F(PersistDataTest, WhatASaveWrites) {
    auto p = Make();
    p->Load();
    p->GameData.Generators.push_back(p->GameData.Generators.front());
    // The record keys generator states by resource, so the copy shares an entry with the original.
    // 9.0 is expected from the last one written, and the count below is one less than the number
    // of generators.
    p->GameData.Generators.back().TimerCurrent = 9.0f; // a later generator of the same resource wins
    p->GameData.ResetUpgrades->PermanentGenerator[ForestResources::Root] = 0;
    p->GameData.ResetUpgrades->PermanentGenerator[ForestResources::Leaf] = 2;
    p->Save();
    Model::SaveModel m = FileRecord();
    EXPECT_EQ(m.taskId, -1);
    EXPECT_EQ(m.taskInitialValue, 0.0);
    EXPECT_FALSE(m.SavedStoryQueue);
    EXPECT_FALSE(m.ResetForest);
    // The Root entry of 0 is left out and Leaf with 2 is kept, which makes one entry.
    EXPECT_EQ(m.permamentGenerators->Count(), 1u);
    EXPECT_TRUE(m.upgradedProduction->Empty());
    EXPECT_EQ(m.savedGeneratorsState->Find(p->GameData.Generators.front().Resource)->timerCurrent, 9.0f);
    EXPECT_EQ(m.savedGeneratorsState->Count(), p->GameData.Generators.size() - 1);
    EXPECT_EQ(m.timeStamp, clock.Now());

    p->GameData.TaskState = Model::TaskState::FinishedTask();
    p->Save();
    // The largest 32-bit int marks a finished task, while -1 above means no task at all.
    EXPECT_EQ(FileRecord().taskId, 2147483647);
}

TEST_F(PersistDataTest, TaskProgressComesBackByIdOrNotAtAll) {
    struct Case {
        int id;
        bool present;
        bool finished;
    };
    const int known = Core::TasksDefinition::PrepareTasks(ForestType::Regular).at(2).id;
    // Covers no task (-1), ids that match none (0 and 99999), the finished marker, and an id taken
    // from the real task list so that it stays valid when tasks are renumbered.
    for (const Case c : {Case{-1, false, false}, Case{0, false, false}, Case{2147483647, true, true},
                         Case{known, true, false}, Case{99999, false, false}}) {
        auto p = Make();
        p->Load();
        Model::SaveModel m = p->CreateSaveModel();
        m.taskId = c.id;
        m.taskInitialValue = 7.5;
        const auto bytes = Core::SaveSerializer::Serialize(m);
        // The record is altered and written by hand because the game itself would not save an
        // unknown task id.
        WriteFile(File(), std::string(bytes.begin(), bytes.end()));
        p->Load();
        ASSERT_EQ(p->GameData.TaskState.has_value(), c.present) << c.id;
        if (!c.present) continue;
        EXPECT_EQ(p->GameData.TaskState->IsFinished(), c.finished) << c.id;
        if (!c.finished) {
            EXPECT_EQ(p->GameData.TaskState->initialAmount, 7.5);
        }
    }
}

TEST_F(PersistDataTest, TimeAwayGivesIdleTimeAndTheOfflineOffer) {
    struct Case {
        double away;
        std::optional<double> offer;
    };
    // The offer needs more than 10 s away: 10 gives none and 11 gives 11. It is capped at two
    // hours, so 3 h (10800 s) gives 7200. A clock set back gives none.
    for (const Case c :
         {Case{10, std::nullopt}, Case{11, 11}, Case{3 * 3600, 7200}, Case{-600, std::nullopt}}) {
        auto p = Make();
        p->Load();
        Model::Generator* clicker = nullptr;
        Model::Generator* owned = nullptr;
        Model::Generator* unowned = nullptr;
        // Picks the first clicker and the first two generators that are not clickers; the first of
        // those will be owned, the second not.
        for (Model::Generator& g : p->GameData.Generators) {
            if (g.Clicker() && !clicker)
                clicker = &g;
            else if (!g.Clicker() && !owned)
                owned = &g;
            else if (!g.Clicker() && !unowned)
                unowned = &g;
        }
        ASSERT_TRUE(clicker && owned && unowned);
        for (Model::Generator* g : {clicker, owned, unowned}) {
            g->Unlocked = true;
            g->TimerCurrent = 2.0f;
        }
        // Set explicitly, since from the second case on the game starts from the file the case
        // before it left.
        p->GameData.Resources.Set(owned->Resource, 1);
        p->GameData.Resources.Set(unowned->Resource, 0);
        // Kept by value because the load below may rebuild the generator list. After it the
        // generators are looked up by resource and the old pointers are not used again.
        const ForestResources clickerResource = clicker->Resource, ownedResource = owned->Resource,
                              unownedResource = unowned->Resource;
        p->Save();
        clock.Advance(c.away);
        p->Load();
        // The saved timer plus the time away, so 2 + 10 gives 12. The two-hour cap belongs to the
        // offer: after 3 h the generators still get 10802.
        const auto expectIdle = static_cast<float>(2.0 + c.away);
        EXPECT_EQ(p->GameData.FindGenerator(clickerResource)->IdleTime, expectIdle) << c.away;
        EXPECT_EQ(p->GameData.FindGenerator(ownedResource)->IdleTime, expectIdle) << c.away;
        EXPECT_EQ(p->GameData.FindGenerator(unownedResource)->IdleTime, 0.0f) << c.away; // none owned
        ASSERT_EQ(p->IdleIncomeModel.has_value(), c.offer.has_value()) << c.away;
        if (c.offer) {
            EXPECT_EQ(p->IdleIncomeModel->IdleTime, *c.offer);
        }
        // A clicker that was not running gets no idle time.
        p->GameData.FindGenerator(clickerResource)->TimerCurrent = 0.0f;
        p->Save();
        // Away for 30 s, yet with its timer at 0 the clicker must come back with 0 and not 30.
        clock.Advance(30);
        p->Load();
        EXPECT_EQ(p->GameData.FindGenerator(clickerResource)->IdleTime, 0.0f);
    }
}

TEST_F(PersistDataTest, PauseSavesOnceAndResumeRestoresOnlyAfterAPause) {
    auto p = Make();
    p->Load();
    int restored = 0;
    const Engine::Subscription restores = PersistData::OnApplicationRestore.Subscribe([&] { ++restored; });
    LogCapture log;
    p->OnApplicationPause(false); // not paused: nothing
    EXPECT_EQ(restored, 0);
    p->OnApplicationPause(true);
    // A second pause in a row must not write again; the count below expects one save for both.
    p->OnApplicationPause(true);
    std::size_t saves = 0;
    for (const auto& l : log.Lines())
        saves += l.text == "Saving game";
    // The match is on the full text of the line, so "Calling Save game" does not count as a save.
    EXPECT_EQ(saves, 1u);

    // The file written at the pause still holds 5. Finding 77 after the resume proves that the
    // balances were not read back from it.
    p->GameData.Resources.Set(ForestResources::Water, 77); // in memory only: kept on resume
    clock.Advance(120);
    p->OnApplicationPause(false);
    EXPECT_TRUE(log.Contains("Restoring application"));
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(p->GameData.Resources[ForestResources::Water], 77.0);
    ASSERT_TRUE(p->IdleIncomeModel);
    // 120 s lies between the 10 s threshold and the two-hour cap, so the offer is the time away
    // unchanged.
    EXPECT_EQ(p->IdleIncomeModel->IdleTime, 120.0);
    p->OnApplicationPause(false);
    EXPECT_EQ(restored, 1);

    // Resuming without the file goes on quietly.
    p->OnApplicationPause(true);
    fs::remove(File());
    p->OnApplicationPause(false);
    // Still 1: with the file gone the restore event is not raised, and the game in memory carries
    // on.
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(p->GameData.Resources[ForestResources::Water], 77.0);
}

TEST_F(PersistDataTest, AnUnreadableFileIsMovedAsideAndTheBackupLoaded) {
    auto p = Make();
    p->Load();
    p->GameData.Resources.Set(ForestResources::Water, 11);
    p->Save();
    p->GameData.Resources.Set(ForestResources::Water, 22);
    p->Save(); // the backup now holds 11
    // The length is given because the bytes start with a zero. Without it the string would end
    // there, and the empty file it wrote would count as missing, not damaged.
    WriteFile(File(), std::string("\x00\x01garbage", 9));
    LogCapture log;
    p->Load();
    EXPECT_EQ(p->GameData.Resources[ForestResources::Water], 11.0);
    EXPECT_GE(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Loaded the backup save"));
    ASSERT_EQ(DamagedFiles().size(), 1u);
    // All 9 bytes are still there, so the damaged file was kept whole when it was moved aside.
    EXPECT_EQ(fs::file_size(DamagedFiles()[0]), 9u);

    // With the backup damaged too, the default state.
    WriteFile(File(), "junk");
    WriteFile(SaveFileStore::BackupPath(File()), "junk");
    p->Load();
    EXPECT_EQ(p->GameData.Resources[ForestResources::Water], 5.0);
    // One from the first half of the test plus two from this load.
    EXPECT_EQ(DamagedFiles().size(), 3u); // the file and, this time, the backup
}

TEST_F(PersistDataTest, AFailedWriteKeepsTheOldFileAndIsReported) {
    auto p = Make();
    p->Load();
    p->GameData.Resources.Set(ForestResources::Water, 11);
    p->Save();
    std::vector<std::string> reported;
    // One report is expected for each failed save; the total is compared with the number of cases,
    // 4 steps times 2 writes, after the loop.
    const Engine::Subscription failures =
        PersistData::OnSaveFailed.Subscribe([&](const std::string& why) { reported.push_back(why); });
    // Each step of replacing the file failing: the writes of its check (the third,
    // after the backup's check and the backup) and of the file itself (the fourth).
    int cases = 0;
    for (auto step : {Engine::FileStep::Open, Engine::FileStep::Write, Engine::FileStep::Sync,
                      Engine::FileStep::Rename}) {
        for (int occurrence : {3, 4}) {
            // Declared inside the loop, so each pass counts its occurrences from the start.
            Engine::FileFaults faults;
            faults.FailAt(step, occurrence);
            p->GameData.Resources.Set(ForestResources::Water, 99);
            LogCapture log;
            p->Save();
            ++cases;
            EXPECT_TRUE(log.Contains(LogLevel::Error, "Saving game failed")) << static_cast<int>(step);
            ASSERT_TRUE(p->LastSaveError());
            // Still 11 after each failure: the 99 stays in memory until a save succeeds.
            EXPECT_EQ(FileRecord().resources->GetOr(ForestResources::Water, 0), 11.0);
            // What is on disk still loads as it was, with no word of damage.
            LogCapture reload;
            // A fresh object reads the folder as a restart would. It needs its own log capture,
            // because the first one already holds the error of the failed save.
            EXPECT_EQ(Make()->LoadSaveFile()->resources->GetOr(ForestResources::Water, 0), 11.0);
            EXPECT_EQ(reload.Count(LogLevel::Error), 0u) << static_cast<int>(step) << "/" << occurrence;
        }
    }
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(cases));
    for (const auto& e : fs::directory_iterator(File().parent_path())) EXPECT_TRUE(SaveFiles(e.path())) << e.path();
    // With the faults gone the same object saves normally: the stored error clears and the 99 that
    // was waiting in memory reaches the file.
    p->Save();
    EXPECT_FALSE(p->LastSaveError());
    EXPECT_EQ(FileRecord().resources->GetOr(ForestResources::Water, 0), 99.0);
}

TEST_F(PersistDataTest, AKillAtAnyMomentOfASaveLeavesALoadableSave) {
    auto p = Make();
    p->Load();
    p->GameData.Resources.Set(ForestResources::Water, 11);
    p->Save();
    p->GameData.Resources.Set(ForestResources::Water, 22);
    p->Save(); // file 22, backup 11
    p->GameData.Resources.Set(ForestResources::Water, 33);
    // The process stops dead at each step of the four writes of a save: the
    // backup's check, the backup, the file's check, the file. A restart must find
    // the last complete save, and never take a save and a check file left from
    // two different moments (a stop between two renames) for damage.
    for (auto step : {Engine::FileStep::Open, Engine::FileStep::Write, Engine::FileStep::Sync,
                      Engine::FileStep::Close, Engine::FileStep::Rename, Engine::FileStep::SyncDirectory}) {
        // Six steps at four writes make 24 places to stop, and each is followed by a load in a new
        // object.
        for (int occurrence : {1, 2, 3, 4}) {
            {
                // The inner block ends the fault before the restart, so the load below works on
                // the files as they were left, with nothing failing any more.
                Engine::FileFaults faults;
                faults.CrashAt(step, occurrence, 100);
                p->Save();
            }
            auto q = Make();
            LogCapture log;
            q->Load();
            const double water = q->GameData.Resources[ForestResources::Water];
            // Only once the new file has been renamed into place does the new state count.
            const bool replaced = occurrence == 4 && step == Engine::FileStep::SyncDirectory;
            EXPECT_EQ(water, replaced ? 33.0 : 22.0) << static_cast<int>(step) << "/" << occurrence;
            EXPECT_EQ(log.Count(LogLevel::Error), 0u) << static_cast<int>(step) << "/" << occurrence;
            if (replaced) {
                // Puts 22 back in the file with 33 waiting in memory, the state each pass starts
                // from. In the present order this happens in the last pass; it keeps the expected
                // values right if steps are added or reordered.
                p->GameData.Resources.Set(ForestResources::Water, 22);
                p->Save();
                p->GameData.Resources.Set(ForestResources::Water, 33);
            }
        }
    }
    // Nothing an interrupted write left behind survives the next load.
    for (const auto& e : fs::directory_iterator(File().parent_path())) EXPECT_TRUE(SaveFiles(e.path())) << e.path();
}

} // namespace
