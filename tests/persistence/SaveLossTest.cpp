// Ways the save file could cost a player's progress, each from its reproduction.
#include "persistence/PersistData.h"

#include "../support/MadePersistData.h"
#include "../support/StaticEvents.h"
#include "../support/TempDir.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Files.h"
#include "persistence/SaveFileStore.h"
#include "persistence/SaveSerializer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Verdalune;
using Core::PersistData;
using Core::SaveFileStore;
using Engine::DateTime;
using Engine::FileFaults;
using Engine::FileStep;
using Engine::LogCapture;
using Engine::LogLevel;
using Model::ForestResources;

namespace {

class SaveLossTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dataDir.Lock()) << "held as the application holds it"; }
    void TearDown() override { Testing::ExpectNoStaticListeners(); }

    std::unique_ptr<PersistData> Make() { return Testing::MakePersistData(clock, dataDir); }
    std::unique_ptr<PersistData> Loaded() {
        auto p = Make();
        p->Load();
        return p;
    }
    fs::path Folder() const { return dir.path() / "userData"; }
    fs::path File() const { return Folder() / "forestdefault.dat"; }
    fs::path Backup() const { return SaveFileStore::BackupPath(File()); }

    static std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static void Write(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before the next line runs.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    static Model::SaveModel Decode(const fs::path& p) {
        const std::string bytes = Read(p);
        auto r = Core::SaveSerializer::Deserialize(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_TRUE(r) << p << ": " << r.error;
        return r ? *r.record : Model::SaveModel{};
    }
    // Each save moves the one before it into the backup: after 11 and then 22, the file holds 22
    // and the backup 11. Many tests here build on this.
    static void SaveWater(PersistData& p, double water) {
        p.GameData.Resources.Set(ForestResources::Water, water);
        p.Save();
    }
    // Every file of the save folder whose name holds part, with its content.
    std::vector<std::string> ContentsOf(const std::string& part) const {
        std::vector<std::string> out;
        // Directory order is unspecified. Callers compare either a single entry or a count and a
        // set.
        for (const auto& e : fs::directory_iterator(Folder()))
            if (e.path().filename().string().find(part) != std::string::npos) out.push_back(Read(e.path()));
        return out;
    }

    TempDir dir;
    Engine::DataDirectory dataDir{dir.path()};
    Engine::Clock clock{DateTime::FromParts(2026, 3, 10, 12, 0, 0)};
};

TEST_F(SaveLossTest, AMissingOrEmptyFileNextToABackupLoadsTheBackupAndKeepsIt) {
    // The name does double duty: it labels the case in a failure and completes the expected
    // warning, "forestdefault.dat is missing" or "forestdefault.dat is empty".
    const std::pair<const char*, std::function<void(const fs::path&)>> losses[] = {
        {"missing", [](const fs::path& f) { fs::remove(f); }},
        {"empty", [](const fs::path& f) { Write(f, ""); }},
    };
    for (const auto& [name, lose] : losses) {
        SCOPED_TRACE(name);
        fs::remove_all(Folder());
        auto p = Loaded();
        SaveWater(*p, 11);
        SaveWater(*p, 22); // the backup holds 11
        lose(File());

        LogCapture log;
        auto q = Loaded();
        EXPECT_EQ(q->GameData.Resources[ForestResources::Water], 11.0);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("forestdefault.dat is ") + name));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Loaded the backup save"));
        // The first save writes a file where there was no usable one, and the second rotates it
        // into the backup. Had the load started a new game instead, both places would now hold 5
        // and the 11 would be lost.
        q->Save();
        q->Save();
        // Both saves carry the loaded game; the first start's state never reached the backup.
        EXPECT_EQ(Decode(Backup()).resources->GetOr(ForestResources::Water, 0), 11.0);
        EXPECT_EQ(Loaded()->GameData.Resources[ForestResources::Water], 11.0);
    }
}

TEST_F(SaveLossTest, ABackupThatCannotBeReadIsKeptAsideNotRotatedAway) {
    // A backup this build cannot read (damaged, or from a newer build) next to no file.
    Write(Backup(), "a save of a later build");
    LogCapture log;
    auto p = Loaded();
    EXPECT_EQ(p->GameData.Resources[ForestResources::Water], 5.0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Backup save cannot be read"));
    SaveWater(*p, 7);
    SaveWater(*p, 8); // rotates the first save into the backup
    // By now the file holds 8 and the backup 7. The unreadable content must still exist under a
    // name of its own, byte for byte, because the first rotation would otherwise have replaced it.
    EXPECT_EQ(ContentsOf(".bak.damaged-"), std::vector<std::string>{"a save of a later build"});
}

TEST_F(SaveLossTest, AFailedSaveSaysWhatIsReallyOnDisk) {
    struct Case {
        const char* name;
        std::function<void()> before; // what the session found at its start
        const char* onDisk;
    };
    const auto twoSaves = [&] {
        auto p = Loaded();
        SaveWater(*p, 11);
        SaveWater(*p, 22);
    };
    const Case cases[] = {
        {"a save and its backup", twoSaves, "the previous save forestdefault.dat is kept"},
        {"the save moved aside at the start",
         [&] {
             // twoSaves leaves 22 in the file and 11 in the backup. The Loaded call in the loop
             // then moves the damaged file aside and loads the backup, so when the save fails only
             // the backup is there.
             twoSaves();
             Write(File(), "damaged");
         },
         "there is no save file, only the backup forestdefault.dat.bak, which the next start loads"},
        {"nothing", [] {}, "there is neither a save file nor a backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Folder());
        c.before();
        auto p = Loaded();
        std::vector<std::string> reported;
        const Engine::Subscription failures =
            PersistData::OnSaveFailed.Subscribe([&](const std::string& why) { reported.push_back(why); });
        {
            FileFaults faults; // the disk refuses every new file
            // Both openings fail, so the save cannot succeed whether or not a copy for the backup
            // comes before the new file.
            faults.FailAt(FileStep::Open, 1);
            faults.FailAt(FileStep::Open, 2);
            SaveWater(*p, 33);
        }
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("Saving game failed"), std::string::npos) << reported[0];
        EXPECT_NE(reported[0].find(c.onDisk), std::string::npos) << reported[0];
        // The listener and LastSaveError must give the same text, so either can be shown to the
        // player.
        EXPECT_EQ(p->LastSaveError(), reported[0]);
    }
}

TEST_F(SaveLossTest, TheSavedTimeStampNeverGoesBackAndTimeAwayIsPaidOnce) {
    const DateTime start = clock.Now();
    SaveWater(*Loaded(), 10);

    // A session with the device clock two hours behind plays a minute and saves.
    clock.Advance(-2 * 3600);
    auto behind = Loaded();
    EXPECT_FALSE(behind->IdleIncomeModel);
    clock.Advance(60);
    behind->Save();
    // The loaded stamp, carried on by the minute played.
    EXPECT_EQ(Decode(File()).timeStamp, start.AddSeconds(60));

    // The clock put right, a minute later: that minute was played, not away.
    clock.Set(start.AddSeconds(60));
    auto rightAgain = Loaded();
    EXPECT_FALSE(rightAgain->IdleIncomeModel);
    // Idle time is the saved timer plus the time away. The clock now equals the stamp, so nothing
    // may be added to the timer.
    for (const Model::Generator& g : rightAgain->GameData.Generators)
        EXPECT_LE(g.IdleTime, g.TimerCurrent) << static_cast<int>(g.Resource);

    // Later, with a clock that is right, the stamp is the clock again.
    clock.Advance(3600);
    rightAgain->Save();
    EXPECT_EQ(Decode(File()).timeStamp, clock.Now());
}

TEST_F(SaveLossTest, AResumeAfterAFailedPauseSaveDoesNotPayTheOldFileAgain) {
    auto p = Loaded();
    SaveWater(*p, 10);
    clock.Advance(3600);
    p->Load();
    ASSERT_TRUE(p->IdleIncomeModel);
    // Clearing the offer plays the part of the player collecting it.
    p->IdleIncomeModel.reset(); // that hour was paid
    {
        FileFaults faults;
        faults.FailAt(FileStep::Open, 1);
        faults.FailAt(FileStep::Open, 2);
        p->OnApplicationPause(true);
    }
    ASSERT_TRUE(p->LastSaveError());
    clock.Advance(1800);
    p->OnApplicationPause(false);
    // The file on disk is the one from before that hour: at most the pause is away time.
    if (p->IdleIncomeModel) {
        // The file is from 12:00, the pause at 13:00 and the resume at 13:30. Measured from the
        // file the time away would be 5400 s and pay the first hour twice; measured from the pause
        // it is 1800 s. No offer at all is accepted too.
        EXPECT_LE(p->IdleIncomeModel->IdleTime, 1800.0);
    }
}

TEST_F(SaveLossTest, HarmfulAmountsReadAsZeroOnceAndInfinityStays) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    auto p = Loaded();
    Model::SaveModel m = p->CreateSaveModel();
    m.resources->Set(ForestResources::Water, nan);
    m.resources->Set(ForestResources::Root, -5);
    m.resources->Set(ForestResources::Leaf, inf);
    m.resources->Set(ForestResources::Bark, -inf);
    m.savedGeneratorsState->Set(ForestResources::Water, Model::GeneratorSaveModel{true, 2, std::nanf("")});
    m.savedGeneratorsState->Set(ForestResources::Root, Model::GeneratorSaveModel{true, 2, -3.0f});
    // emplace leaves an empty map in the optional whether or not it held one, so that the Set
    // below has something to work on.
    m.permamentGenerators.emplace();
    m.permamentGenerators->Set(ForestResources::Root, -2);
    m.upgradedProduction.emplace();
    m.upgradedProduction->Set(ForestResources::Leaf, std::nanf(""));
    const std::vector<std::uint8_t> bytes = Core::SaveSerializer::Serialize(m);
    Write(File(), std::string(bytes.begin(), bytes.end()));

    LogCapture log;
    auto q = Loaded();
    const Model::GameData& g = q->GameData;
    EXPECT_EQ(g.Resources[ForestResources::Water], 0.0);
    EXPECT_EQ(g.Resources[ForestResources::Root], 0.0);
    EXPECT_EQ(g.Resources[ForestResources::Leaf], inf);
    EXPECT_EQ(g.Resources[ForestResources::Bark], 0.0);
    for (ForestResources r : {ForestResources::Water, ForestResources::Root}) {
        const Model::Generator* gen = g.FindGenerator(r);
        ASSERT_NE(gen, nullptr);
        EXPECT_EQ(gen->TimerCurrent, 0.0f) << static_cast<int>(r);
        EXPECT_EQ(gen->IdleTime, 0.0f) << static_cast<int>(r);
    }
    EXPECT_EQ(g.ResetUpgrades->PermanentGenerator[ForestResources::Root], 0);
    EXPECT_EQ(g.ResetUpgrades->PermanentProductionBoost[ForestResources::Leaf], 0.0f);
    std::size_t repaired = 0;
    for (const auto& line : log.Lines())
        repaired += line.text.find("in the save file is") != std::string::npos;
    // Three balances (Water, Root, Bark), two timers, one permanent generator and one production
    // boost make 7. Positive infinity is a legal amount and is not reported, and no value is
    // reported twice.
    EXPECT_EQ(repaired, 7u);

    // Saved again, nothing harmful is left in the file.
    q->Save();
    const Model::SaveModel saved = Decode(File());
    // A comparison with NaN is false, so this check catches NaN as well as negative amounts, while
    // infinity passes.
    for (const auto& [resource, amount] : *saved.resources)
        EXPECT_TRUE(amount >= 0.0) << static_cast<int>(resource) << " " << amount;
}

TEST_F(SaveLossTest, ABackupThatCannotBeKeptDoesNotStopTheSave) {
    struct Case {
        const char* name;
        std::function<void(FileFaults&)> block;
    };
    // In the first case a folder with something in it occupies the backup's path. In the second
    // the first rename of the save, the one that puts the backup in place, fails. The rename of
    // the save file itself goes through both times.
    const Case cases[] = {
        {"backup place taken by a folder", [&](FileFaults&) { fs::create_directories(Backup() / "x"); }},
        {"backup cannot be replaced", [](FileFaults& f) { f.FailAt(FileStep::Rename, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Folder());
        auto p = Loaded();
        SaveWater(*p, 11);
        for (const double water : {22.0, 33.0}) { // every later save too
            FileFaults faults;
            c.block(faults);
            LogCapture log;
            SaveWater(*p, water);
            // The message is evaluated only if the check fails, which is when there is an error to
            // dereference.
            EXPECT_FALSE(p->LastSaveError()) << *p->LastSaveError();
            EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot keep the previous save as a backup"));
            EXPECT_EQ(Decode(File()).resources->GetOr(ForestResources::Water, 0), water);
        }
    }
}

TEST_F(SaveLossTest, DamagedFilesMovedAsideWithinOneSecondKeepTheirOwnNames) {
    constexpr int damaged = 150;
    for (int i = 0; i < damaged; ++i) {
        Write(File(), "damaged " + std::to_string(i));
        LogCapture quiet;
        Make()->Load(); // the clock stands still: all in the same second
    }
    const std::vector<std::string> aside = ContentsOf(".damaged-");
    // The count shows that no moved file replaced another. The set below shows that the contents
    // differ, so each of the numbered files is there once.
    EXPECT_EQ(aside.size(), static_cast<std::size_t>(damaged));
    EXPECT_EQ(std::set<std::string>(aside.begin(), aside.end()).size(), static_cast<std::size_t>(damaged));
}

} // namespace

namespace {

// The save's bytes with one bit flipped: the n-th bit of the first occurrence
// of `text` (a member name), or of the 8 bytes of `value` (a balance).
std::string Flipped(std::string bytes, std::string_view text, int bit) {
    const std::size_t at = bytes.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    bytes[at + static_cast<std::size_t>(bit / 8)] ^= static_cast<char>(1 << (bit % 8));
    return bytes;
}
std::string Flipped(const std::string& bytes, double value, int bit) {
    return Flipped(bytes, std::string_view(reinterpret_cast<const char*>(&value), sizeof value), bit);
}

} // namespace

TEST_F(SaveLossTest, OneFlippedBitIsDamageAndTheBackupTakesItsPlace) {
    // One bit of the member name `resources` flipped loaded Water 5 and nothing
    // else, without a word, and the next start's backup held that too; one of a
    // balance loaded another balance.
    constexpr double water = 123456789.0;
    struct Flip {
        const char* name;
        std::function<std::string(const std::string&)> flip;
        bool caughtWithoutCheck; // a save another program wrote has no check file
    };
    const Flip flips[] = {
        {"a bit of the member name resources", [](const std::string& b) { return Flipped(b, "resources", 2); }, true},
        {"a bit of the member name resourcesDictionary",
         [](const std::string& b) { return Flipped(b, "resourcesDictionary", 13); }, true},
        {"a bit of the member name savedGeneratorsState",
         [](const std::string& b) { return Flipped(b, "savedGeneratorsState", 40); }, true},
        {"a bit of the Water balance", [&](const std::string& b) { return Flipped(b, water, 3); }, false},
        {"the sign bit of the Water balance", [&](const std::string& b) { return Flipped(b, water, 63); }, false},
    };
    for (const bool withCheck : {false, true}) {
        for (const Flip& f : flips) {
            if (!withCheck && !f.caughtWithoutCheck) continue; // only the check file sees a changed number
            SCOPED_TRACE(std::string(f.name) + (withCheck ? "" : ", no check file"));
            fs::remove_all(Folder());
            auto p = Loaded();
            p->GameData.Resources.Set(ForestResources::Root, 7);
            SaveWater(*p, 1000);   // the backup to be
            SaveWater(*p, water); // the file
            EXPECT_TRUE(fs::exists(SaveFileStore::CheckPath(File())));
            if (!withCheck) {
                fs::remove(SaveFileStore::CheckPath(File()));
                fs::remove(SaveFileStore::CheckPath(Backup()));
            }
            const std::string good = Read(File());
            Write(File(), f.flip(good));

            LogCapture log;
            auto q = Loaded();
            EXPECT_EQ(q->GameData.Resources[ForestResources::Water], 1000.0);
            EXPECT_EQ(q->GameData.Resources[ForestResources::Root], 7.0);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read")) << log.Lines().size();
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "Loaded the backup save"));
            EXPECT_EQ(ContentsOf(".damaged-").size(), withCheck ? 2u : 1u); // with its check file
            // The next saves keep the loaded game, and its backup never the damaged one.
            q->Save();
            q->Save();
            EXPECT_EQ(Decode(Backup()).resources->GetOr(ForestResources::Water, 0), 1000.0);
        }
    }
}

TEST_F(SaveLossTest, ASaveWithoutACheckFileOrWithADamagedOneStillLoads) {
    auto p = Loaded();
    SaveWater(*p, 42);
    const struct {
        const char* name;
        std::function<void()> change;
        const char* note; // the warning, when there is one
    } cases[] = {
        {"no check file (another program wrote it)", [&] { fs::remove(SaveFileStore::CheckPath(File())); }, nullptr},
        {"a check file cut short", [&] { Write(SaveFileStore::CheckPath(File()), "Verdalune save check 1\n12"); },
         "is damaged"},
        {"a check file with a bit flipped",
         [&] {
             std::string text = Read(SaveFileStore::CheckPath(File()));
             text[text.size() - 3] ^= 1;
             Write(SaveFileStore::CheckPath(File()), text);
         },
         "is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveWater(*p, 42);
        c.change();
        LogCapture log;
        auto q = Loaded();
        EXPECT_EQ(q->GameData.Resources[ForestResources::Water], 42.0);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        if (c.note) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.note));
        }
        EXPECT_TRUE(ContentsOf(".damaged-").empty());
    }
}

TEST_F(SaveLossTest, AClockSetBackOnceNoLongerUnderpaysEveryLaterAbsenceOfTheSession) {
    // The device clock goes back an hour (the end of summer time), or a day, while
    // the game runs; then the player leaves twice for two hours. Each absence pays
    // its two hours, and no hour is paid twice.
    for (const double setBack : {3600.0, 86400.0}) {
        SCOPED_TRACE(setBack);
        fs::remove_all(Folder());
        clock.Set(DateTime::FromParts(2026, 10, 25, 2, 30, 0));
        auto p = Loaded();
        SaveWater(*p, 10);
        clock.Advance(-setBack);
        clock.Advance(600); // ten minutes of play
        for (int absence = 0; absence < 2; ++absence) {
            SCOPED_TRACE(absence);
            p->OnApplicationPause(true);
            clock.Advance(7200);
            p->OnApplicationPause(false);
            ASSERT_TRUE(p->IdleIncomeModel);
            EXPECT_EQ(p->IdleIncomeModel->IdleTime, 7200.0);
            p->IdleIncomeModel.reset();
            clock.Advance(300);
        }
        // A pause and a resume with no time away pay nothing.
        p->OnApplicationPause(true);
        p->OnApplicationPause(false);
        EXPECT_FALSE(p->IdleIncomeModel);
    }
}
