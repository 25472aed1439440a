#pragma once

// Reading the running processes from /proc.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wexutil {

struct RunningProcess {
    pid_t Id = 0;
    std::string Name;
    // Clock ticks from the system's start to the process's start. With the id it tells one
    // process from a later one that was given the same id.
    std::uint64_t StartTime = 0;
};

// The processes that run now, in the order in which /proc lists them; empty when /proc cannot
// be read.
std::optional<std::vector<RunningProcess>> TakeProcessSnapshot();

// The process that runs under the id now; empty when there is none, or when it has ended and
// waits only to be collected.
std::optional<RunningProcess> ReadRunningProcess(pid_t id);

}  // namespace wexutil
