#include "platform/startdirlock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/tempfolder.h"

namespace orvessa {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

TEST(StartDirLockTest, ASecondCopyWaitsForTheFirstAndTakesOverWhenItEnds) {
    TempFolder startDir;
    std::optional<StartDirLock> first = StartDirLock::Take(startDir.Text(), 0ms);
    ASSERT_TRUE(first);
    EXPECT_FALSE(StartDirLock::Take(startDir.Text(), 100ms)) << "held by the first copy";

    TempFolder otherDir;
    EXPECT_TRUE(StartDirLock::Take(otherDir.Text(), 0ms)) << "another folder is another board";

    first.reset();
    EXPECT_TRUE(StartDirLock::Take(startDir.Text(), 0ms));
}

TEST(StartDirLockTest, AChildProcessDoesNotKeepTheLockAfterTheHolderEnds) {
    TempFolder startDir;
    std::optional<StartDirLock> held = StartDirLock::Take(startDir.Text(), 0ms);
    ASSERT_TRUE(held);
    // Closed in the child by its exec, which tells the parent that the exec has happened.
    int execDone[2];
    ASSERT_EQ(pipe2(execDone, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A program started by the board, still running after the board has ended.
        execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(execDone[1]);
    char byte = 0;
    ASSERT_EQ(read(execDone[0], &byte, 1), 0);
    close(execDone[0]);
    held.reset();
    EXPECT_TRUE(StartDirLock::Take(startDir.Text(), 0ms));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST(StartDirLockTest, AFolderThatCannotBeOpenedIsTakenAsFree) {
    EXPECT_TRUE(StartDirLock::Take("/no/such/folder/", 0ms));
}

}  // namespace
}  // namespace orvessa
