/*
 * Implements the launching tests' helpers on POSIX calls and Linux's /proc. Scripts written here
 * report back through files, and the test observes them with PollUntil, which retries a check
 * every 5 ms for up to 20 s. The process views parse /proc/PID/stat. A missing stat file reads as
 * empty text, so a vanished process yields state '\0' and is skipped when children are listed.
 */
#include "tests/unit/wexutil/testsupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace wexutil_test {

namespace {

constexpr auto kObservationLimit = std::chrono::seconds(20);
constexpr auto kObservationStep = std::chrono::milliseconds(5);

// Checks before the first sleep, so a condition already true returns at once; a false one is
// retried until the deadline has passed, so giving up takes at least 20 s.
template <typename Condition>
bool PollUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kObservationLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kObservationStep);
    }
    return true;
}

// The fields of /proc/PID/stat after the command name, which may itself hold blanks.
std::string StatFieldsAfterName(const std::string& statPath) {
    const std::string stat = ReadFile(statPath);
    // rfind takes the last ')' because the name itself may hold one: for "7 (a) b) S 1" the rest
    // is " S 1". An unreadable file gives empty text and so empty fields.
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd == std::string::npos ? std::string() : stat.substr(nameEnd + 1);
}

}  // namespace

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place and creates the folder; the blanks in the name make
    // every caller quote its paths.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvessa wexutil XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    FPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Errors are swallowed so the destructor never throws.
    std::filesystem::remove_all(FPath, ignored);
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Each quote closes the quoted run, adds an escaped quote and reopens the run: it's
        // becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

void WriteScript(const std::string& path, const std::string& body) {
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    // Replaces the mode with rwxr-x---, making the script executable for its owner and group.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
}

std::string RecordArgumentsTo(const std::string& recordFile) {
    // Each argument is printed followed by a NUL byte, so arguments holding blanks or newlines
    // stay separate.
    return "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > " + ShellQuote(recordFile);
}

std::vector<std::string> ReadRecord(const std::string& path) {
    const std::string content = ReadFile(path);
    std::vector<std::string> texts;
    std::size_t start = 0;
    // Only NUL-ended texts are kept: anything after the last NUL is dropped, and an empty file
    // gives no texts.
    for (std::size_t end = content.find('\0'); end != std::string::npos;
         end = content.find('\0', start)) {
        texts.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return texts;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // A stream that failed to open also fails here, so a missing folder throws.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

bool FileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

void MakeFifo(const std::string& path) {
    if (mkfifo(path.c_str(), 0600) != 0) {
        throw std::system_error(errno, std::generic_category(), "mkfifo " + path);
    }
}

void ReleaseFifo(const std::string& path) {
    // Opening a FIFO for writing blocks until a reader has it open.
    std::ofstream fifo(path);
    fifo << "go\n";
}

char ProcessState(pid_t pid) {
    const std::string fields = StatFieldsAfterName("/proc/" + std::to_string(pid) + "/stat");
    char state = '\0';
    // The first non-blank character after the name is the state letter; empty fields leave it
    // '\0'.
    std::istringstream(fields) >> state;
    return state;
}

std::set<pid_t> ChildrenOfThisProcess() {
    std::set<pid_t> children;
    const pid_t self = getpid();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only all-digit entries are processes; others, such as "self", are skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::istringstream fields(StatFieldsAfterName(entry.path().string() + "/stat"));
        char state = '\0';
        pid_t parent = 0;
        // The parent's pid follows the state; an entry whose stat vanished meanwhile fails to
        // parse and is skipped.
        if (fields >> state >> parent && parent == self) {
            children.insert(static_cast<pid_t>(std::stol(name)));
        }
    }
    return children;
}

std::set<std::string> OpenDescriptors() {
    std::set<std::string> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        descriptors.insert(entry.path().filename().string());
    }
    return descriptors;
}

bool WaitForFile(const std::string& path) {
    return PollUntil([&] { return FileExists(path); });
}

bool WaitUntilCollected(pid_t pid) {
    // '\0' means the stat file is gone; a zombie still reads 'Z' until its parent reaps it.
    return PollUntil([&] { return ProcessState(pid) == '\0'; });
}

pid_t ReadPid(const std::string& path) {
    // stol skips leading whitespace and stops at echo's trailing newline; text without a number
    // throws.
    return static_cast<pid_t>(std::stol(ReadFile(path)));
}

}  // namespace wexutil_test
