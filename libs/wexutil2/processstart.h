#pragma once

// Starting a child process directly, without a shell.

#include <sys/types.h>

#include <string>
#include <vector>

namespace wexutil {

struct SpawnRequest {
    // The file to execute, used as it is (no search on PATH).
    std::string program;
    // The child's arguments, the program word first.
    std::vector<std::string> arguments;
    // The child's current directory; empty keeps the caller's.
    std::string workingDirectory;
    // Puts the child into a process group of its own, so that signals meant for the caller's
    // group (a Ctrl+C in its terminal) do not reach it.
    bool ownProcessGroup = false;
};

// Starts the child with the caller's environment, standard input, output and error but none of
// its other open files, and default signal handling. Returns the child's id, or -1 when it
// could not be started (nothing is left running or open then).
pid_t Spawn(const SpawnRequest& request);

}  // namespace wexutil
