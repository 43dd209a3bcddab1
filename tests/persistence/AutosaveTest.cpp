// Saves between pauses: every 30 s of play, and at the end of a frame in which
// progress worth keeping at once was made.
#include "content/ForestDefinition.h"
#include "economy/GameHandler.h"
#include "engine/core/DateTime.h"
#include "engine/io/DataDirectory.h"
#include "persistence/PersistData.h"
#include "persistence/SaveSerializer.h"
#include "reset/Reset.h"
#include "../support/StaticEvents.h"
#include "../support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

using namespace Verdalune;
using Core::GameHandler;
using Core::PersistData;
using Model::ForestResources;
using Model::ForestType;

namespace {

// A loaded game with its own folder and a clock set to a fixed time, driven frame by frame. The
// members are built in the order they are declared, and that order matters: persist takes the
// clock and the data directory, and handler takes persist.
class AutosaveTest : public ::testing::Test {
protected:
    AutosaveTest() : handler(persist) {}
    void SetUp() override {
        ASSERT_FALSE(dataDir.Lock());
        persist.Awake();
        persist.Load();
        // Subscribed after the load, so the count covers what the test itself sets off.
        saves = PersistData::OnSaved.Subscribe([this](const std::vector<std::uint8_t>&) { ++saved; });
    }
    void TearDown() override {
        // The event is static and outlives the fixture. The subscription has to go before the
        // check for leftover listeners, since members are destroyed only after TearDown.
        saves.Reset();
        Testing::ExpectNoStaticListeners();
    }
    // Frames of 1/60 s, as the engine runs them.
    void Play(double seconds) {
        // The half rounds to the nearest whole frame, so a product a hair under 1794 does not lose
        // one: 29.9 s is 1794 frames and 0.2 s is 12.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            persist.Update(1.0f / 60.0f);
            persist.LateUpdate();
        }
    }
    Model::SaveModel OnDisk() const {
        std::ifstream f(dir.path() / "userData" / "forestdefault.dat", std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
        auto decoded = Core::SaveSerializer::Deserialize(bytes);
        EXPECT_TRUE(decoded) << decoded.error;
        // A file that does not decode fails the test above and gives an empty record here, so the
        // caller's checks still run.
        return decoded ? *decoded.record : Model::SaveModel{};
    }
    Model::WispKnowledgeModel& SomeKnowledge() {
        // Gives the first match by reference, so repeated calls reach the same item and a change
        // made through one is seen by the next.
        for (Model::WispKnowledgeModel& k : persist.GameData.WispKnowledge)
            if (k.Upgrade) return k;
        throw std::logic_error("no knowledge with an upgrade");
    }

    TempDir dir;
    Engine::Clock clock{Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0)};
    Engine::DataDirectory dataDir{dir.path()};
    PersistData persist{clock, dataDir};
    GameHandler handler;
    Engine::Subscription saves;
    int saved = 0;
};

TEST_F(AutosaveTest, PlaySavesEveryThirtySecondsButNotWhilePaused) {
    Play(29.9);
    EXPECT_EQ(saved, 0);
    persist.GameData.Resources.Set(ForestResources::Water, 77);
    // Frames 1795 to 1806, which take in the 30 s mark at frame 1800.
    Play(0.2);
    ASSERT_EQ(saved, 1);
    const Model::SaveModel record = OnDisk();
    ASSERT_TRUE(record.resources && record.resources->Find(ForestResources::Water));
    EXPECT_EQ(*record.resources->Find(ForestResources::Water), 77);
    // With the 0.1 s or so left over from the last step this is about 29.8 s since the save, just
    // short of the next one.
    Play(29.7);
    EXPECT_EQ(saved, 1);

    // The pause saves, and the background is no play.
    persist.OnApplicationPause(true);
    EXPECT_EQ(saved, 2);
    // Four whole intervals, none of which may count while paused.
    Play(120);
    EXPECT_EQ(saved, 2);
    persist.OnApplicationPause(false);
    Play(29.9);
    EXPECT_EQ(saved, 2) << "the interval starts again at the save of the pause";
    Play(0.2);
    EXPECT_EQ(saved, 3);
}

TEST_F(AutosaveTest, AKnowledgePurchaseIsSavedAtTheEndOfItsFrameButReapplyingItAtLoadIsNot) {
    Play(5);
    Model::WispKnowledgeModel& k = SomeKnowledge();
    k.Unlocked = true;
    persist.ApplyWispUpgrade(k);
    EXPECT_EQ(saved, 0) << "not in the middle of the purchase";
    persist.LateUpdate();
    ASSERT_EQ(saved, 1);
    const std::vector<int> unlocked = *OnDisk().unlockedKnowledge;
    EXPECT_EQ(unlocked, std::vector<int>{k.ID});

    // The save was already made, so a further one at the next LateUpdate could come only from the
    // load treating the upgrade as a new purchase.
    persist.Load(); // brings the item back and re-applies its upgrade
    persist.LateUpdate();
    EXPECT_EQ(saved, 1);
}

TEST_F(AutosaveTest, PurchasesInQuickSuccessionWaitForTheAutosavesPace) {
    Play(5);
    SomeKnowledge().Unlocked = true;
    persist.ApplyWispUpgrade(SomeKnowledge());
    Play(1.0 / 60.0);
    ASSERT_EQ(saved, 1);
    // One frame after the first save: the purchase is noted as due, but 54 more frames bring no
    // write.
    persist.ApplyWispUpgrade(SomeKnowledge());
    Play(0.9);
    EXPECT_EQ(saved, 1) << "at least a second apart";
    EXPECT_TRUE(persist.SaveDue());
    // How much later depends on how long the first save took; never past the interval.
    Play(PersistData::AutosaveSeconds);
    EXPECT_EQ(saved, 2);
    EXPECT_FALSE(persist.SaveDue());
}

TEST_F(AutosaveTest, AMigrationIsSavedWhenItStartsAndWhenItCompletes) {
    Play(5);
    Core::Reset::Start(persist, handler);
    persist.LateUpdate();
    ASSERT_EQ(saved, 1);
    EXPECT_TRUE(OnDisk().resetInProgress);

    // Long enough to clear the one-second spacing between saves, so the finished migration is
    // written at its own LateUpdate.
    Play(2);
    Core::Reset::NewForest(persist, Core::ForestDefinition::GetForestModelFromType(ForestType::Storm), handler);
    persist.LateUpdate();
    ASSERT_EQ(saved, 2);
    const Model::SaveModel record = OnDisk();
    EXPECT_FALSE(record.resetInProgress);
    EXPECT_EQ(record.CurrentForest, ForestType::Storm);
    EXPECT_EQ(record.restetsCount, 1);
}

} // namespace
