/*
 * Checks bounded reads, atomic replacement of files, and how the data directory is chosen. A
 * FileFaults object makes a chosen step of a write fail or break off for as long as it is in
 * scope, so tests create it after the files they want intact. The checks then compare the target's
 * content and count the directory's entries, which exposes any temporary file left behind.
 */
#include "../../support/TempDir.h"

#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using namespace Verdalune::Engine;

namespace {

// Wraps an error in angle brackets, so a failed read cannot pass for the expected content and its
// reason shows in the test output. The limit is 1,048,576 bytes.
std::string Read(const std::filesystem::path& p) {
    auto r = Files::ReadText(p, 1 << 20);
    return r ? r.value() : "<" + r.error() + ">";
}

TEST(Files, ReadIsBoundedAndRefusesWhatIsNotAFile) {
    TempDir dir;
    const auto file = dir / "data.bin";
    ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("0123456789")));
    EXPECT_EQ(Read(file), "0123456789");
    EXPECT_EQ(Files::Length(file), 10u);
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
    EXPECT_TRUE(Files::ReadAll(file, 10));
    auto big = Files::ReadAll(file, 9);
    EXPECT_FALSE(big);
    EXPECT_NE(big.error().find("larger than 9"), std::string::npos);
    EXPECT_FALSE(Files::ReadAll(dir / "missing", 100));
    EXPECT_FALSE(Files::ReadAll(dir.path(), 100));
    // Opening a pipe that has no writer normally blocks, so a read that did not check the kind of
    // file would hang here.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(Files::ReadAll(dir / "pipe", 100)); // refused, not waited on
    EXPECT_FALSE(Files::Length(dir / "missing"));
    // WriteAtomic does not create missing parent directories; CreateDirectories has to be called
    // first.
    EXPECT_FALSE(Files::WriteAtomic(dir / "no" / "such" / "dir", std::string_view("x")));
    ASSERT_TRUE(Files::CreateDirectories(dir / "a" / "b"));
    EXPECT_TRUE(Files::DirectoryExists(dir / "a" / "b"));
    EXPECT_FALSE(Files::CreateDirectories(file / "under-a-file"));
}

TEST(Files, FailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
    // These are the steps up to and including the rename, where the old file can still be kept.
    // SyncDirectory comes after it and has its own test.
    for (FileStep step : {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Close, FileStep::Rename}) {
        // A new directory for each step, so an entry count of 1 can only mean the target itself.
        TempDir dir;
        const auto file = dir / "save.dat";
        ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("old")));
        // Created after "old" is written, since otherwise the first write would be the one to
        // fail.
        FileFaults faults;
        faults.FailAt(step);
        IoStatus s = Files::WriteAtomic(file, std::string_view("new content"));
        EXPECT_FALSE(s) << static_cast<int>(step);
        EXPECT_NE(s.error().find("injected"), std::string::npos);
        EXPECT_EQ(Read(file), "old") << static_cast<int>(step);
        EXPECT_EQ(dir.EntryCount(), 1u) << static_cast<int>(step);
    }
}

TEST(Files, UnflushedDirectoryStillCountsAsReplaced) {
    TempDir dir;
    const auto file = dir / "save.dat";
    FileFaults faults;
    // By this step the rename has happened and readers see the new content. Reporting failure
    // would wrongly tell the caller that the old file is still there, so it is only logged.
    faults.FailAt(FileStep::SyncDirectory);
    LogCapture log;
    EXPECT_TRUE(Files::WriteAtomic(file, std::string_view("new")));
    EXPECT_EQ(Read(file), "new");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "flush directory"));
}

TEST(Files, CrashMidWriteLeavesTheTargetWholeAndAStaleTemporary) {
    TempDir dir;
    const auto file = dir / "save.dat";
    ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("old")));
    {
        FileFaults faults;
        // The write breaks off after 3 bytes, so "second" leaves "sec" in its temporary file.
        faults.CrashAt(FileStep::Write, 2, 3); // the second write of this run
        ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("first")));
        EXPECT_FALSE(Files::WriteAtomic(file, std::string_view("second")));
        // The one rename belongs to "first". The broken write never got that far, which is why the
        // target is still whole.
        EXPECT_EQ(faults.Count(FileStep::Rename), 1);
    }
    EXPECT_EQ(Read(file), "first");
    ASSERT_EQ(dir.EntryCount(), 2u);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path() != file) {
            EXPECT_EQ(Read(e.path()), "sec");
        }
    // Returns how many leftovers it removed, and must leave the target alone.
    EXPECT_EQ(Files::RemoveStaleTemporaries(file), 1);
    EXPECT_EQ(dir.EntryCount(), 1u);
    EXPECT_TRUE(Files::WriteAtomic(file, std::string_view("third")));
    EXPECT_EQ(Read(file), "third");
}

TEST(Files, RenameAndRemove) {
    TempDir dir;
    ASSERT_TRUE(Files::WriteAtomic(dir / "a", std::string_view("A")));
    ASSERT_TRUE(Files::WriteAtomic(dir / "b", std::string_view("B")));
    // The destination already exists and is replaced.
    EXPECT_TRUE(Files::Rename(dir / "a", dir / "b"));
    EXPECT_EQ(Read(dir / "b"), "A");
    EXPECT_FALSE(Files::FileExists(dir / "a"));
    EXPECT_FALSE(Files::Rename(dir / "a", dir / "c"));
    EXPECT_TRUE(Files::Remove(dir / "b"));
    EXPECT_TRUE(Files::Remove(dir / "b")); // already gone is fine
}

TEST(DataDirectory, OverrideThenXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings because the setenv calls below may invalidate the pointers that getenv
    // returned.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    // An explicit path wins over both variables and is used as given, with no "verdalune" added.
    EXPECT_EQ(DataDirectory::Resolve(std::string_view("/srv/game/")), std::filesystem::path("/srv/game/"));
    EXPECT_EQ(DataDirectory::Resolve(std::nullopt), std::filesystem::path("/data/xdg/verdalune"));
    // A relative value here is skipped, and the choice falls through to HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DataDirectory::Resolve(std::nullopt), std::filesystem::path("/home/player/.local/share/verdalune"));
    EXPECT_TRUE(DataDirectory::Resolve(std::string_view("rel")).is_absolute());
    // A variable that was not set before is removed rather than set to an empty string. The checks
    // above are EXPECT, which do not return on failure, so this restore is still reached.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

} // namespace
