#include "libs/wexutil2/processsnapshot.h"

#include <dirent.h>

#include <charconv>
#include <sstream>
#include <string_view>

#include "libs/wexutil2/procfs.h"

namespace wexutil {

namespace {

// The kernel's mark on the link of an executable file that was deleted or replaced while the
// process ran (as by an update); the process still runs that program.
constexpr std::string_view kDeletedMark = " (deleted)";

// The fields of /proc/PID/stat that come before the start time, after the name and the state.
constexpr int kStatFieldsBeforeStartTime = 18;

struct ProcessStatus {
    char State = '\0';
    std::uint64_t StartTime = 0;
};

class DirectoryReader {
  public:
    explicit DirectoryReader(const char* path) : FDirectory(opendir(path)) {}
    ~DirectoryReader() {
        if (FDirectory != nullptr) {
            closedir(FDirectory);
        }
    }
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    bool Valid() const { return FDirectory != nullptr; }
    // The next entry's name; empty at the end.
    std::optional<std::string> Next() {
        const dirent* entry = readdir(FDirectory);
        return entry == nullptr ? std::nullopt : std::optional<std::string>(entry->d_name);
    }

  private:
    DIR* FDirectory;
};

std::string ProcessFile(pid_t id, const char* name) {
    return "/proc/" + std::to_string(id) + "/" + name;
}

std::optional<pid_t> ProcessIdOf(std::string_view entryName) {
    pid_t id = 0;
    const auto [end, error] =
        std::from_chars(entryName.data(), entryName.data() + entryName.size(), id);
    if (error != std::errc() || end != entryName.data() + entryName.size() || id <= 0) {
        return std::nullopt;
    }
    return id;
}

std::optional<ProcessStatus> ReadStatus(pid_t id) {
    const std::optional<std::string> stat = ReadWholeFile(ProcessFile(id, "stat"));
    // The name in parentheses may hold blanks and parentheses itself; the last ")" ends it.
    const std::size_t nameEnd = stat ? stat->rfind(')') : std::string::npos;
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(stat->substr(nameEnd + 1));
    ProcessStatus status;
    fields >> status.State;
    std::string skipped;
    for (int field = 0; field < kStatFieldsBeforeStartTime; ++field) {
        fields >> skipped;
    }
    fields >> status.StartTime;
    if (!fields) {
        return std::nullopt;
    }
    return status;
}

std::string FileNamePart(std::string_view path) {
    const std::size_t lastSlash = path.rfind('/');
    return std::string(lastSlash == std::string_view::npos ? path : path.substr(lastSlash + 1));
}

// The executable's file name when it can be read (only for processes this program may look
// into), else that of the first command-line word, else the kernel's short name, which kernel
// threads and ending processes still have.
std::string ProcessName(pid_t id) {
    std::string executable = ReadLinkTarget(ProcessFile(id, "exe"));
    if (executable.ends_with(kDeletedMark)) {
        executable.resize(executable.size() - kDeletedMark.size());
    }
    std::string name = FileNamePart(executable);
    if (!name.empty()) {
        return name;
    }
    const std::optional<std::string> commandLine = ReadWholeFile(ProcessFile(id, "cmdline"));
    if (commandLine) {
        name = FileNamePart(std::string_view(*commandLine).substr(0, commandLine->find('\0')));
        if (!name.empty()) {
            return name;
        }
    }
    std::string shortName = ReadWholeFile(ProcessFile(id, "comm")).value_or(std::string());
    if (shortName.ends_with('\n')) {
        shortName.pop_back();
    }
    return shortName;
}

bool HasEnded(char state) {
    // Z: ended, waiting to be collected by its parent; X: being removed.
    return state == 'Z' || state == 'X';
}

}  // namespace

std::optional<RunningProcess> ReadRunningProcess(pid_t id) {
    const std::optional<ProcessStatus> status = ReadStatus(id);
    if (!status || HasEnded(status->State)) {
        return std::nullopt;
    }
    RunningProcess process{id, ProcessName(id), status->StartTime};
    // No name at all: the process has gone while it was being read.
    if (process.Name.empty()) {
        return std::nullopt;
    }
    return process;
}

std::optional<std::vector<RunningProcess>> TakeProcessSnapshot() {
    DirectoryReader proc("/proc");
    if (!proc.Valid()) {
        return std::nullopt;
    }
    std::vector<RunningProcess> processes;
    while (const std::optional<std::string> entry = proc.Next()) {
        const std::optional<pid_t> id = ProcessIdOf(*entry);
        if (!id) {
            continue;
        }
        if (std::optional<RunningProcess> process = ReadRunningProcess(*id)) {
            processes.push_back(std::move(*process));
        }
    }
    return processes;
}

}  // namespace wexutil
