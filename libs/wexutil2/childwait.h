#pragma once

// Waiting for a started child, and making sure that every child is collected once it ends.

#include <sys/types.h>

#include <optional>

#include "libs/wexutil2/wexutil.h"

namespace wexutil {

// The child's exit code when it ended by exiting and was collected by the wait; empty when it
// was ended by a signal, was left running, or was collected elsewhere.
using ExitCode = std::optional<int>;

// Blocks until the child has ended and collects it.
ExitCode WaitForExit(pid_t child);

// Collects the child in the background once it ends, so that it never stays a zombie. Only this
// one child is waited for; other children of the program are left to their own starters.
void CollectWhenEnded(pid_t child);

// Waits until the child has ended, handling window messages through the pump meanwhile, or
// until the application has been told to terminate; a child still running then is handed to
// CollectWhenEnded. Without a pump it is WaitForExit.
ExitCode WaitHandlingMessages(pid_t child, TWexUtil::MessagePump* pump);

}  // namespace wexutil
