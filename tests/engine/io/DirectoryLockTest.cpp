/*
 * Checks that a data directory has one holder at a time, both inside one process and between two.
 * Lock() returns an empty result when the hold is taken and a description of the refusal
 * otherwise, so EXPECT_FALSE on it means success. For the case of two processes a forked child
 * takes the directory, reports through a pipe and then sleeps until it is killed.
 */
#include "engine/io/DataDirectory.h"
#include "engine/io/DirectoryLock.h"

#include "../../support/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace Verdalune::Engine;

namespace {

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

TEST(DirectoryLock, ALockFileThatIsNoFileIsAnErrorNotAHold) {
    TempDir dir;
    // A directory under the lock file's name makes the attempt fail for a reason other than a
    // holder, and heldElsewhere must tell the two apart.
    std::filesystem::create_directories(dir / std::string(DirectoryLock::FileName));
    DataDirectory d(dir.path());
    const auto refused = d.Lock();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->heldElsewhere);
    EXPECT_FALSE(refused->error.empty());
    EXPECT_FALSE(d.Locked());
}
