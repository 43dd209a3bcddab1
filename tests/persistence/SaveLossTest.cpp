// Ways the save file could cost a player's progress, each from its reproduction.
#include "persistence/PersistData.h"

#include "../engine/TempDir.h"
#include "../support/StaticEvents.h"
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

    std::unique_ptr<PersistData> Make() {
        auto p = std::make_unique<PersistData>(clock, dataDir);
        p->Awake();
        p->WhenInjected();
        return p;
    }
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
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    static Model::SaveModel Decode(const fs::path& p) {
        const std::string bytes = Read(p);
        auto r = Core::SaveSerializer::Deserialize(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_TRUE(r) << p << ": " << r.error;
        return r ? *r.record : Model::SaveModel{};
    }
    static void SaveWater(PersistData& p, double water) {
        p.GameData.Resources.Set(ForestResources::Water, water);
        p.Save();
    }
    // Every file of the save folder whose name holds part, with its content.
    std::vector<std::string> ContentsOf(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(Folder()))
            if (e.path().filename().string().find(part) != std::string::npos) out.push_back(Read(e.path()));
        return out;
    }

    TempDir dir;
    Engine::DataDirectory dataDir{dir.path()};
    Engine::Clock clock{DateTime::FromParts(2026, 3, 10, 12, 0, 0)};
};

TEST_F(SaveLossTest, ABackupThatCannotBeKeptDoesNotStopTheSave) {
    struct Case {
        const char* name;
        std::function<void(FileFaults&)> block;
    };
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
    EXPECT_EQ(aside.size(), static_cast<std::size_t>(damaged));
    EXPECT_EQ(std::set<std::string>(aside.begin(), aside.end()).size(), static_cast<std::size_t>(damaged));
}

} // namespace
