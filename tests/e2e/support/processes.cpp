/*
 * Runs an X server and the board as child processes, and finds running copies of the program file.
 * XvfbServer spawns Xvfb with -displayfd and takes the display name from the number Xvfb writes
 * back. BoardProcess copies the program into the start directory, then starts it on that display
 * with a fixed environment and its output appended to board-output.txt. Both classes stop their
 * child in the destructor through StopProcess, which sends SIGTERM, polls for about a second, then
 * sends SIGKILL. ProcessesRunning scans /proc twice, a moment apart, so that short-lived forks are
 * left out.
 */
#include "tests/e2e/support/processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

// Xvfb is spawned with the test's own environment through this.
extern char** environ;

namespace orvessa::e2e {

namespace {

// The child's copy of the pipe's write end is put on this descriptor by dup2, and Xvfb is told to
// write its display number there.
constexpr int kDisplayFd = 3;

// A child the program forks (the session bus's autolauncher, the media framework's plugin
// scanner) runs the program's file until its exec, a few milliseconds later: it is no board.
constexpr std::chrono::milliseconds kForkToExecWindow{100};

// As with any argv, the pointers point into `arguments`, which must outlive them unchanged.
std::vector<char*> Argv(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// A pid of 0 or below is skipped: kill with 0 or -1 would signal a process group or every process,
// and -1 marks a process that was never started. After SIGTERM it polls 50 times at 20 ms, about
// one second, before SIGKILL; the blocking waitpid then reaps the child.
void StopProcess(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Reads one byte at a time up to a newline, end-of-file or error. If Xvfb ends without writing,
// the result is empty, which the constructor treats as a failure.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    return number;
}

// Only all-digit entries of /proc are process IDs. If /proc cannot be opened, the error code
// leaves the result empty instead of throwing.
std::vector<pid_t> ProcessesWithProgramFile(const std::filesystem::path& program) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code ignored;
        // An exe link that cannot be read gives an empty path and the entry is skipped. A match
        // must be exact, so `program` has to be the path as the kernel reports it.
        if (std::filesystem::read_symlink(entry.path() / "exe", ignored) != program) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The command name in stat is in parentheses and may itself hold spaces or ')', so the
        // state letter is found after the last ')'. For "1234 (orvessa) S 1", close is 13 and
        // line[15] is 'S'; 'Z' marks a zombie, which is left out.
        const size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z') {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return found;
}

}  // namespace

// Each screen adds "-screen i spec", and more than one screen also adds +xinerama. -nolisten tcp
// keeps the server off the network, -wr gives the white root, and -noreset keeps the server up
// when its last client leaves.
XvfbServer::XvfbServer(const std::vector<std::string>& screens,
                       const std::vector<std::string>& moreArguments) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("cannot create a pipe for Xvfb");
    }
    std::vector<std::string> arguments = {
        "Xvfb", "-displayfd", std::to_string(kDisplayFd), "-nolisten", "tcp", "-wr", "-noreset"};
    if (screens.size() > 1) {
        arguments.push_back("+xinerama");
    }
    for (size_t i = 0; i < screens.size(); ++i) {
        arguments.insert(arguments.end(), {"-screen", std::to_string(i), screens[i]});
    }
    arguments.insert(arguments.end(), moreArguments.begin(), moreArguments.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Xvfb's own standard error is sent to /dev/null.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kDisplayFd);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = Argv(arguments);
    const int error = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end at once, so that if Xvfb dies before writing, the read below
    // sees end-of-file instead of blocking forever.
    close(pipeFds[1]);
    if (error != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start Xvfb");
    }
    // Blocks until Xvfb writes its display number, which it does once it is ready for clients.
    const std::string number = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty()) {
        StopProcess(pid_);
        throw std::runtime_error("Xvfb did not report its display");
    }
    // For example, "99" becomes ":99".
    display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
    StopProcess(pid_);
}

// With Copy, the build's program file replaces any earlier copy; with AlreadyThere, the test must
// have put "orvessa" into the start directory itself.
BoardProcess::BoardProcess(const std::string& display, const std::filesystem::path& startDir,
                           ProgramFile program)
    : display_(display), startDir_(startDir) {
    if (program == ProgramFile::Copy) {
        std::filesystem::copy_file(e2e::ProgramFile(), startDir_ / "orvessa",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

BoardProcess::~BoardProcess() {
    Stop();
}

// The environment is built from nothing. It holds the display, the locale, HOME and
// XDG_RUNTIME_DIR both set to the start directory, then the extra entries, then the test's PATH if
// it is set.
void BoardProcess::Start(const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> arguments = {(startDir_ / "orvessa").string()};
    std::vector<std::string> environment = {"DISPLAY=" + display_, "LANG=C.UTF-8",
                                            "HOME=" + startDir_.string(),
                                            "XDG_RUNTIME_DIR=" + startDir_.string()};
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    if (const char* path = getenv("PATH")) {
        environment.push_back(std::string("PATH=") + path);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = (startDir_ / "board-output.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The board must find its files from its own location, not from where it was started.
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    std::vector<char*> argv = Argv(arguments);
    std::vector<char*> envp = Argv(environment);
    // posix_spawn, not posix_spawnp: argv[0] is already the full path inside the start directory.
    const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + arguments[0]);
    }
}

// A pid_ of -1, before Start or after Stop, gives false without calling waitpid.
bool BoardProcess::Running() {
    return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
}

// Reads the whole file on each call; a missing file gives an empty string.
std::string BoardProcess::Output() const {
    std::ifstream file(startDir_ / "board-output.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Resetting pid_ makes the destructor's second Stop do nothing.
void BoardProcess::Stop() {
    StopProcess(pid_);
    pid_ = -1;
}

// A pid is kept only if it appears in both scans, taken kForkToExecWindow apart. An empty first
// scan returns at once, without sleeping.
std::vector<pid_t> ProcessesRunning(const std::filesystem::path& program) {
    const std::vector<pid_t> first = ProcessesWithProgramFile(program);
    if (first.empty()) {
        return first;
    }
    std::this_thread::sleep_for(kForkToExecWindow);
    const std::vector<pid_t> second = ProcessesWithProgramFile(program);
    std::vector<pid_t> lasting;
    std::copy_if(first.begin(), first.end(), std::back_inserter(lasting), [&](pid_t pid) {
        return std::find(second.begin(), second.end(), pid) != second.end();
    });
    return lasting;
}

// ORVESSA_PROGRAM_FILE is a macro the build defines.
std::filesystem::path ProgramFile() {
    return ORVESSA_PROGRAM_FILE;
}

}  // namespace orvessa::e2e
