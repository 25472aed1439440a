/*
 * Starts helper programs with posix_spawnp and exactly the environment given. ChildProcess leaves
 * its child running with output appended to a file, while RunProgram runs one to its end and
 * collects its output through a pipe. Both build argv and envp with Pointers and hand their file
 * actions to Spawn, which destroys them whatever the outcome. ChildProcess ends its child in its
 * destructor: SIGTERM, then up to three seconds of polling, then SIGKILL.
 */
#include "tests/e2e/support/childprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/support/waituntil.h"

namespace orvessa::e2e {

namespace {

// The pointers point into the strings of `texts`, so that vector must outlive them and must not be
// resized; the final null ends the list as exec expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Takes the vectors by value so the pointers made from them stay valid for the whole call. It
// destroys `actions` on success and on failure, so callers must not destroy them again.
pid_t Spawn(std::vector<std::string> arguments, std::vector<std::string> environment,
            posix_spawn_file_actions_t& actions) {
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = -1;
    // posix_spawnp returns an error number instead of setting errno, and it looks argv[0] up on
    // the search path.
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + arguments[0]);
    }
    return pid;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so the helper cannot read or wait on the test's own
    // input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // O_APPEND keeps what earlier children wrote to the same file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // This runs after the open above, so standard error becomes a copy of the file just opened as
    // standard output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_ = Spawn(arguments, environment, actions);
}

ChildProcess::~ChildProcess() {
    // WaitUntil polls waitpid with WNOHANG, which returns the pid and reaps the child once it has
    // ended.
    kill(pid_, SIGTERM);
    const bool ended = testing::WaitUntil(
        [this] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, std::chrono::seconds(3));
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// With WNOHANG, waitpid gives 0 only while the child still runs; once the child has ended, the
// call returns its pid and reaps it, so this reports false.
bool ChildProcess::Running() {
    return waitpid(pid_, nullptr, WNOHANG) == 0;
}

ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the child except for the dup2 copies, which do not
    // inherit the flag. The read end therefore sees end-of-file once the child's copies close.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot create a pipe for " + arguments[0]);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    pid_t pid = -1;
    try {
        pid = Spawn(arguments, environment, actions);
    } catch (...) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw;
    }
    // The parent must close its write end, or the read loop below would never see end-of-file.
    close(pipeFds[1]);
    ProgramResult result;
    char buffer[4096];
    ssize_t count = 0;
    // The loop ends at end-of-file, or when read returns -1 on an error.
    while ((count = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<size_t>(count));
    }
    close(pipeFds[0]);
    int status = 0;
    // The pipe is drained before waiting; waiting first could stall a child that is blocked on a
    // full pipe.
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Unset names are skipped, so the result can be shorter than `names`; a variable that is set but
// empty gives "NAME=".
std::vector<std::string> Inherited(const std::vector<std::string>& names) {
    std::vector<std::string> environment;
    for (const std::string& name : names) {
        if (const char* value = std::getenv(name.c_str())) {
            environment.push_back(name + "=" + value);
        }
    }
    return environment;
}

}  // namespace orvessa::e2e
