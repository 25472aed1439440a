/*
 * Tests TWexUtil's process listing and killing by name against real child processes.
 * SleeperProgram copies /bin/sleep under a name unique to this test process into a temporary
 * folder. It starts copies of that program in one process group and, when destroyed, kills and
 * collects any it still holds. The tests show the behavior of the name-based calls: names are bare
 * file names, processExists ignores ASCII letter case, KillProcess ends one match and
 * KillAllProcessesof ends every match. Processes that have ended but are not collected are no
 * longer listed, and a null list pointer raises EAssertionFailed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "libs/wexutil2/wexutil.h"
#include "tests/unit/wexutil/testsupport.h"

// posix_spawn below passes this process's environment to each child.
extern char** environ;

namespace {

using namespace wexutil_test;
using wexutil::ProcessLine;

// ProcessState comes from the test support code; '\0' is taken to mean no such process, and the
// zombie 'Z' and dead 'X' states count as not running.
bool IsRunning(pid_t pid) {
    const char state = ProcessState(pid);
    return state != '\0' && state != 'Z' && state != 'X';
}

// Copies of sleep under a name that no other process has. The copies started from it share one
// process group, so that the test can wait for whichever of them ends.
class SleeperProgram {
  public:
    // The process id and a counter shared by all instances keep names apart, both between test
    // processes and between sleepers in one process; a name looks like "orvessa-sleeper-4242-0".
    explicit SleeperProgram(const std::string& namePart) {
        static std::atomic<int> counter{0};
        FName = "orvessa-" + namePart + "-" + std::to_string(getpid()) + "-" +
                std::to_string(counter++);
        FPath = FDir / FName;
        std::filesystem::copy_file("/bin/sleep", FPath);
        // owner_all lets the owner execute the copy.
        std::filesystem::permissions(FPath, std::filesystem::perms::owner_all);
    }
    // Kills and collects every child not yet collected, so a failing test leaves no sleeper or
    // zombie behind. The FDir member is destroyed only after this body, so the program file still
    // exists while its children are killed.
    ~SleeperProgram() {
        for (const pid_t child : FChildren) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    SleeperProgram(const SleeperProgram&) = delete;
    SleeperProgram& operator=(const SleeperProgram&) = delete;

    const std::string& Name() const { return FName; }
    const std::string& Path() const { return FPath; }

    // The first child is given group 0 and so leads a new group with its own id; later children
    // join that group through FGroup. Each sleeps 600 seconds, so it outlasts the test. If
    // spawning fails, the call throws and the child is not recorded.
    pid_t Start() {
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, FGroup);
        std::string seconds = "600";
        char* argv[] = {FPath.data(), seconds.data(), nullptr};
        pid_t child = -1;
        const int error = posix_spawn(&child, FPath.c_str(), nullptr, &attributes, argv, environ);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) {
            throw std::system_error(error, std::generic_category(), "posix_spawn " + FPath);
        }
        FChildren.push_back(child);
        if (FGroup == 0) {
            FGroup = child;
        }
        return child;
    }

    // Collects one ended child of the group, blocking until one has ended; its id, with status.
    pid_t CollectOne(int& status) {
        // waitpid with a negative id waits for any child in that process group. Call this only
        // after Start, because while FGroup is 0 the argument becomes 0, which means the caller's
        // own group.
        const pid_t ended = waitpid(-FGroup, &status, 0);
        std::erase(FChildren, ended);
        return ended;
    }

    void Collect(pid_t child, int& status) {
        waitpid(child, &status, 0);
        std::erase(FChildren, child);
    }

  private:
    TempDir FDir;
    std::string FName;
    std::string FPath;
    std::vector<pid_t> FChildren;
    // The first child's id, which names the group; 0 before it has started.
    pid_t FGroup = 0;
};

// Compares whole ProcessLine values, name and id both.
bool Lists(const std::vector<ProcessLine>& list, const ProcessLine& line) {
    return std::find(list.begin(), list.end(), line) != list.end();
}

// Matches on the name only, whatever the id.
bool ListsName(const std::vector<ProcessLine>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const ProcessLine& line) { return line.Text == name; });
}

bool KilledBySigkill(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Changes only a to z, so the bytes of a UTF-8 letter such as ä are left alone.
std::string AsciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// KillProcess ends exactly one of the two sleepers, but which one is not fixed, so the test
// collects whichever group member ended and then checks that the other is still running.
TEST(ProcessesTest, ListsFindsAndEndsProcessesByName) {
    SleeperProgram sleeper("sleeper");
    const pid_t first = sleeper.Start();
    const pid_t second = sleeper.Start();
    const TWexUtil util;

    std::vector<ProcessLine> list;
    ASSERT_TRUE(util.RunningProcessesList(&list));
    EXPECT_TRUE(Lists(list, {sleeper.Name(), first}));
    EXPECT_TRUE(Lists(list, {sleeper.Name(), second}));
    EXPECT_TRUE(util.processExists(sleeper.Name()));
    EXPECT_TRUE(util.processExists(AsciiUpper(sleeper.Name())));
    // A whole path names no process: names are file names.
    EXPECT_FALSE(util.processExists(sleeper.Path()));

    // The upper-case name shows that KillProcess also ignores ASCII case.
    ASSERT_TRUE(util.KillProcess(AsciiUpper(sleeper.Name())));
    int status = 0;
    const pid_t ended = sleeper.CollectOne(status);
    EXPECT_TRUE(ended == first || ended == second);
    EXPECT_TRUE(KilledBySigkill(status));
    const pid_t survivor = ended == first ? second : first;
    EXPECT_TRUE(IsRunning(survivor));
    EXPECT_TRUE(util.processExists(sleeper.Name()));

    // The survivor stays uncollected here, so it is a zombie when the checks below run.
    util.KillAllProcessesof(sleeper.Name());
    // Gone from the list at once, although the test has not collected it yet.
    EXPECT_FALSE(util.processExists(sleeper.Name()));
    ASSERT_TRUE(util.RunningProcessesList(&list));
    EXPECT_FALSE(ListsName(list, sleeper.Name()));
    sleeper.Collect(survivor, status);
    EXPECT_TRUE(KilledBySigkill(status));
}

// All three must have died from SIGKILL; Collect reaps each one by its id.
TEST(ProcessesTest, KillAllEndsEveryProcessOfTheName) {
    SleeperProgram sleeper("many");
    std::vector<pid_t> children;
    for (int i = 0; i < 3; ++i) {
        children.push_back(sleeper.Start());
    }
    const TWexUtil util;

    util.KillAllProcessesof(sleeper.Name());

    EXPECT_FALSE(util.processExists(sleeper.Name()));
    for (const pid_t child : children) {
        int status = 0;
        sleeper.Collect(child, status);
        EXPECT_TRUE(KilledBySigkill(status)) << child;
    }
}

// A kernel thread ignores SIGKILL and stays listed however often it is signalled.
TEST(ProcessesTest, KillAllGivesUpOnAProcessThatOutlivesSigkill) {
    // The test passes only if this call returns, even though the process is never removed from the
    // list.
    const TWexUtil util;
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may signal a kernel thread";
    }
    if (!util.processExists("kthreadd")) {
        GTEST_SKIP() << "no kernel thread is listed here";
    }

    util.KillAllProcessesof("kthreadd");

    EXPECT_TRUE(util.processExists("kthreadd"));
}

// Each name differs from the real one only slightly: a different process id, one character short,
// one character extra, the full path, or empty. None may match, and both sleepers must still be
// running, so matching is by the whole name, not by prefix or path.
TEST(ProcessesTest, NamesThatNoProcessHasEndNothing) {
    SleeperProgram sleeper("bystander");
    const pid_t first = sleeper.Start();
    const pid_t second = sleeper.Start();
    const TWexUtil util;
    const std::string& name = sleeper.Name();

    for (const std::string& other :
         {"orvessa-nobody-" + std::to_string(getpid()), name.substr(0, name.size() - 1), name + "x",
          sleeper.Path(), std::string()}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(util.processExists(other));
        EXPECT_FALSE(util.KillProcess(other));
        util.KillAllProcessesof(other);
    }

    EXPECT_TRUE(IsRunning(first));
    EXPECT_TRUE(IsRunning(second));
}

TEST(ProcessesTest, OnlyKillProcessIgnoresTheCaseOfNonAsciiLetters) {
    SleeperProgram sleeper("\xC3\xA4rger");  // "ärger"
    const pid_t child = sleeper.Start();
    const TWexUtil util;
    const std::string& name = sleeper.Name();
    const std::string asciiUpper = AsciiUpper(name);  // "ORVESSA-äRGER-..."
    std::string fullUpper = asciiUpper;
    fullUpper.replace(fullUpper.find("\xC3\xA4"), 2, "\xC3\x84");  // "ORVESSA-ÄRGER-..."

    // processExists folds ASCII case only, so the mixed name matches but the name with upper-case
    // Ä does not.
    EXPECT_TRUE(util.processExists(asciiUpper));
    EXPECT_FALSE(util.processExists(fullUpper));

    // KillProcess, by contrast, matches the fully upper-cased name.
    ASSERT_TRUE(util.KillProcess(fullUpper));
    int status = 0;
    sleeper.Collect(child, status);
    EXPECT_TRUE(KilledBySigkill(status));
}

// After the checks, the destructor sends SIGKILL again, which has no effect on a zombie, and its
// waitpid collects the zombie.
TEST(ProcessesTest, AProcessThatHasEndedIsNoLongerListed) {
    SleeperProgram sleeper("ended");
    const pid_t child = sleeper.Start();
    ASSERT_EQ(kill(child, SIGKILL), 0);
    // Waits until the child has ended but leaves it uncollected, a zombie.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    const TWexUtil util;

    std::vector<ProcessLine> list;
    ASSERT_TRUE(util.RunningProcessesList(&list));
    EXPECT_FALSE(ListsName(list, sleeper.Name()));
    EXPECT_FALSE(util.processExists(sleeper.Name()));
    EXPECT_FALSE(util.KillProcess(sleeper.Name()));
}

// Entries already in the list must be cleared, and this test process must appear exactly once,
// under the file name of its executable and its own id.
TEST(ProcessesTest, TheListIsEmptiedFirstAndShowsThisProcess) {
    std::vector<ProcessLine> list = {{"stale line", -1}, {"another", -2}};

    ASSERT_TRUE(TWexUtil().RunningProcessesList(&list));

    EXPECT_FALSE(Lists(list, {"stale line", -1}));
    EXPECT_FALSE(Lists(list, {"another", -2}));
    const std::string ownName = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    EXPECT_TRUE(Lists(list, {ownName, getpid()}));
    EXPECT_EQ(std::count_if(list.begin(), list.end(),
                            [](const ProcessLine& line) { return line.ProcessId == getpid(); }),
              1);
}

// A null list must throw EAssertionFailed with exactly this message, not return false.
TEST(ProcessesTest, AMissingListIsAnAssertionFailure) {
    try {
        TWexUtil().RunningProcessesList(nullptr);
        FAIL() << "no error";
    } catch (const wexutil::EAssertionFailed& error) {
        EXPECT_STREQ(error.what(), "Assertion failure (C:\\libs\\wexutil2\\wexutil, line 747)");
    }
}

}  // namespace
