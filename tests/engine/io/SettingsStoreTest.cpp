/*
 * Checks a store of integer settings that keeps its values in memory and writes them to a text
 * file when they change. Opening another store on the same path shows what really reached the
 * disk. The damage tests write broken files by hand and expect an empty store and a logged error,
 * and the fault tests break off a write and expect the last whole file to remain.
 */
#include "../../support/TempDir.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Verdalune::Engine;

namespace {

TEST(SettingsStore, UntrustedKeysSurviveAReload) {
    TempDir dir;
    const auto file = dir / "settings.txt";
    // The keys contain what the format itself uses: spaces, line breaks and percent signs. "%41"
    // must come back as those three characters and not be unescaped to "A". The key with a null
    // byte is given its length of 6, or it would end at "nul".
    const std::vector<std::pair<std::string, int>> entries = {
        {"AudioEnabled", 1},       {"a b", -7},         {"line\nbreak 5", INT_MAX}, {"%41", INT_MIN},
        {"tab\tkey=", 0},          {"\xd0\xba\xd0\xbb", 3}, {std::string("nul\0in", 6), 9}, {"../../etc/passwd", 4},
    };
    {
        SettingsStore store(file);
        for (const auto& [k, v] : entries) store.SetInt(k, v);
    }
    SettingsStore reloaded(file);
    // Equal counts show that no two keys were merged on the way through the file.
    EXPECT_EQ(reloaded.Count(), entries.size());
    // 42 is the fallback for a missing key and no entry has that value, so a lost key cannot go
    // unnoticed.
    for (const auto& [k, v] : entries) EXPECT_EQ(reloaded.GetInt(k, 42), v) << k;
    EXPECT_EQ(reloaded.GetInt("missing", 42), 42);
    EXPECT_EQ(dir.EntryCount(), 1u);

    reloaded.DeleteAll();
    // The temporary store reads the file afresh, so this proves the deletion was written and not
    // just applied in memory.
    EXPECT_EQ(SettingsStore(file).Count(), 0u);
    EXPECT_EQ(SettingsStore(file).GetInt("AudioEnabled", 1), 1);
}

TEST(SettingsStore, EmptyOrHugeKeysAreRefused) {
    SettingsStore store;
    LogCapture log;
    store.SetInt("", 1);
    // One byte over the limit, the shortest key that is too long.
    store.SetInt(std::string(SettingsStore::MaxKeyBytes + 1, 'k'), 1);
    EXPECT_EQ(store.Count(), 0u);
    // One warning for each refused key; neither call throws.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(SettingsStore, DamagedFileReadsAsEmptyAndIsLogged) {
    // A missing last line break counts as damage even when the number reads well, because
    // "ShowStory 1" might be the start of "ShowStory 12". 99999999999 is a number but does not fit
    // an int, whose largest value is 2147483647.
    const std::string cases[] = {
        "",                                         // empty
        "something else\nShowStory 1\n",            // unknown header
        "verdalune-settings 1\nShowStory 1",        // cut short
        "verdalune-settings 1\nShowStory one\n",    // not a number
        "verdalune-settings 1\nShowStory 99999999999\n",
        "verdalune-settings 1\nShow%G1 1\n",        // broken escape
        "verdalune-settings 1\nShow%4 1\n",
        "verdalune-settings 1\nShowStory\n",
        "verdalune-settings 1\n 1\n",
        std::string("verdalune-settings 1\n\xff\xfe\x00 1\n", 25),
    };
    for (const std::string& content : cases) {
        TempDir dir;
        const auto file = dir / "settings.txt";
        ASSERT_TRUE(Files::WriteAtomic(file, std::string_view(content)));
        LogCapture log;
        SettingsStore store(file);
        // Damage anywhere empties the store; no entries are rescued from the lines that do parse.
        EXPECT_EQ(store.Count(), 0u) << content;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged")) << content;
        store.SetInt("GetWater", 1); // the next change writes a sound file
        EXPECT_EQ(SettingsStore(file).GetInt("GetWater"), 1);
    }
}

TEST(SettingsStore, OversizedFileIsDamaged) {
    TempDir dir;
    const auto file = dir / "settings.txt";
    // The filler alone reaches the limit, so the header line and the ending push the file over it.
    // The log must give the size as the reason.
    ASSERT_TRUE(Files::WriteAtomic(file, "verdalune-settings 1\n" + std::string(SettingsStore::MaxFileBytes, 'x') + " 1\n"));
    LogCapture log;
    EXPECT_EQ(SettingsStore(file).Count(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "larger than"));
}

TEST(SettingsStore, FailedWriteKeepsTheStoredFileAndTheValueInMemory) {
    TempDir dir;
    const auto file = dir / "settings.txt";
    SettingsStore store(file);
    // Written before any fault is set up, so it makes up the last good file for the rest of the
    // test.
    store.SetInt("Game_started", 1);
    {
        FileFaults faults;
        faults.FailAt(FileStep::Rename);
        LogCapture log;
        store.SetInt("Bought_water", 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not write the settings store"));
    }
    // Memory is now ahead of the disk: the value stays usable in this store although a newly
    // opened one does not have it.
    EXPECT_EQ(store.GetInt("Bought_water"), 1);
    SettingsStore onDisk(file);
    EXPECT_EQ(onDisk.GetInt("Game_started"), 1);
    EXPECT_FALSE(onDisk.HasKey("Bought_water"));

    {
        FileFaults faults;
        // The first write under this fault object stops after ten bytes, as if the process had
        // died there.
        faults.CrashAt(FileStep::Write, 1, 10);
        store.SetInt("Bought_fruit", 1);
    }
    // A store opened after the crash sees the last whole file and sweeps the leftover.
    SettingsStore afterCrash(file);
    EXPECT_EQ(afterCrash.GetInt("Game_started"), 1);
    EXPECT_FALSE(afterCrash.HasKey("Bought_fruit"));
    // Opening the store removed the unfinished temporary file, so only the settings file is left.
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(SettingsStore, AStoreWithoutAFileKeepsItsValuesInMemory) {
    SettingsStore memory;
    memory.SetInt("ShowStory", 1);
    memory.DeleteKey("ShowStory");
    memory.SetInt("NewLocation", 2);
    // Without a path, setting and deleting still work, but nothing outlives the object.
    EXPECT_FALSE(memory.File());
    EXPECT_EQ(memory.GetInt("NewLocation"), 2);
    EXPECT_FALSE(memory.HasKey("ShowStory"));
}

} // namespace
