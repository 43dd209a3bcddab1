#include "engine/io/DataDirectory.h"
#include "engine/io/DirectoryLock.h"

#include "../../support/TempDir.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Verdalune::Engine;

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A child process that takes the directory, says so, and waits to be killed.
pid_t HolderProcess(const std::filesystem::path& dir) {
    // The child sends one byte once its attempt is over. The parent blocks on it, so it never
    // tries the lock before the child has it.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        DataDirectory held(dir);
        // A filled result is a refusal, hence 'n'. The object stays alive through pause(), which
        // keeps the hold.
        const char taken = held.Lock() ? 'n' : 'y';
        if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char taken = 'n';
    // The parent has closed its own writing end, so if the child dies early the read returns 0
    // instead of waiting forever.
    if (child < 0 || ::read(ready[0], &taken, 1) != 1 || taken != 'y') {
        if (child > 0) ::kill(child, SIGKILL);
        ::close(ready[0]);
        return -1;
    }
    ::close(ready[0]);
    // The caller now owns the child and has to kill it and wait for it.
    return child;
}

} // namespace

TEST(DirectoryLock, OneHolderAtATimeNamedToTheOthersAndFreedWhenItGoes) {
    TempDir dir;
    {
        DataDirectory first(dir.path()), second(dir.path());
        ASSERT_FALSE(first.Lock());
        EXPECT_TRUE(first.Locked());
        const auto refused = second.Lock(); // the same process counts as another game too
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->heldElsewhere);
        EXPECT_EQ(refused->holder, static_cast<long>(::getpid()));
        EXPECT_NE(refused->error.find("in use by process " + std::to_string(::getpid())), std::string::npos)
            << refused->error;
        EXPECT_FALSE(second.Locked());

        // Copies share the hold: it ends with the last of them.
        DataDirectory copy = first;
        // The fresh object names the same directory but holds nothing. The hold survives in copy,
        // so second is still refused until copy is replaced too.
        first = DataDirectory(dir.path());
        EXPECT_TRUE(second.Lock());
        copy = DataDirectory();
        EXPECT_FALSE(second.Lock());
    }
    // The file stays after the last hold ends. Its presence therefore says nothing about whether
    // the directory is taken.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / std::string(DirectoryLock::FileName)));
}

TEST(DirectoryLock, AKilledHolderLeavesTheDirectoryFree) {
    TempDir dir;
    const pid_t holder = HolderProcess(dir.path());
    ASSERT_GT(holder, 0);
    DataDirectory mine(dir.path());
    const auto refused = mine.Lock();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->holder, static_cast<long>(holder));

    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    int status = 0;
    // kill returns before the process has gone. Waiting for it makes sure its hold has ended
    // before the next attempt.
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_FALSE(mine.Lock()); // no cleanup was needed: the system let go
}

TEST(DirectoryLock, WhatBecomesOfTheProcessIdFileNeverOpensTheDirectoryToASecondGame) {
    // The hold is on the directory: replacing or removing the file that names the
    // holder (as a screenshot, an export or `rm` would) lets no second game in.
    TempDir dir, outside;
    const std::filesystem::path file = dir / std::string(DirectoryLock::FileName);
    const std::filesystem::path target = outside / "theirs";
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"removed", [&] { std::filesystem::remove(file); }},
        {"replaced by another file", [&] {
             std::ofstream(dir / "other") << "1\n";
             std::filesystem::rename(dir / "other", file);
         }},
        {"a folder in its place", [&] {
             std::filesystem::remove(file);
             std::filesystem::create_directories(file / "x");
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        DataDirectory first(dir.path());
        ASSERT_FALSE(first.Lock());
        change();
        DataDirectory second(dir.path());
        const auto refused = second.Lock();
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->heldElsewhere);
        // The holder is named all the same, from the system's table of locks.
        EXPECT_EQ(refused->holder, static_cast<long>(::getpid()));
        first = DataDirectory();
        std::filesystem::remove_all(file);
    }

    // Taken with a folder, a pipe or a link where the file goes: the directory is
    // held, and nothing is written through the link.
    std::ofstream(target) << "theirs\n";
    const std::pair<const char*, std::function<void()>> places[] = {
        {"a folder", [&] { std::filesystem::create_directories(file / "x"); }},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link out of the directory", [&] { std::filesystem::create_symlink(target, file); }},
    };
    for (const auto& [name, place] : places) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(file);
        place();
        DataDirectory d(dir.path());
        EXPECT_FALSE(d.Lock());
        EXPECT_TRUE(d.Locked());
        EXPECT_EQ(ReadAll(target), "theirs\n");
    }
}

TEST(DirectoryLock, ADirectoryThatCannotBeOpenedIsAnErrorNotAHold) {
    TempDir dir;
    DataDirectory missing(dir / "not-there");
    const auto refused = missing.Lock();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->heldElsewhere);
    EXPECT_FALSE(refused->error.empty());
    EXPECT_FALSE(missing.Locked());
}
