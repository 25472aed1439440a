#include "libs/wexutil2/processstart.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace wexutil {

namespace {

class SpawnAttributes {
  public:
    SpawnAttributes() { FValid = posix_spawnattr_init(&FAttributes) == 0; }
    ~SpawnAttributes() {
        if (FValid) {
            posix_spawnattr_destroy(&FAttributes);
        }
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    // A new program starts with nothing blocked and every signal at its default action, whatever
    // the caller's threads had set up for themselves.
    bool Configure(bool ownProcessGroup) {
        if (!FValid) {
            return false;
        }
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (ownProcessGroup) {
            flags |= POSIX_SPAWN_SETPGROUP;
        }
        return posix_spawnattr_setsigmask(&FAttributes, &none) == 0 &&
               posix_spawnattr_setsigdefault(&FAttributes, &all) == 0 &&
               posix_spawnattr_setpgroup(&FAttributes, 0) == 0 &&
               posix_spawnattr_setflags(&FAttributes, flags) == 0;
    }

    const posix_spawnattr_t* Get() const { return &FAttributes; }

  private:
    posix_spawnattr_t FAttributes{};
    bool FValid = false;
};

class SpawnFileActions {
  public:
    SpawnFileActions() { FValid = posix_spawn_file_actions_init(&FActions) == 0; }
    ~SpawnFileActions() {
        if (FValid) {
            posix_spawn_file_actions_destroy(&FActions);
        }
    }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    // The caller's files (its display connection, logs, sockets) are not the child's business:
    // only standard input, output and error are passed on.
    bool Configure(const std::string& workingDirectory) {
        if (!FValid ||
            posix_spawn_file_actions_addclosefrom_np(&FActions, STDERR_FILENO + 1) != 0) {
            return false;
        }
        return workingDirectory.empty() ||
               posix_spawn_file_actions_addchdir_np(&FActions, workingDirectory.c_str()) == 0;
    }

    const posix_spawn_file_actions_t* Get() const { return &FActions; }

  private:
    posix_spawn_file_actions_t FActions{};
    bool FValid = false;
};

}  // namespace

pid_t Spawn(const SpawnRequest& request) {
    if (request.program.empty() || request.arguments.empty()) {
        return -1;
    }
    SpawnAttributes attributes;
    SpawnFileActions fileActions;
    if (!attributes.Configure(request.ownProcessGroup) ||
        !fileActions.Configure(request.workingDirectory)) {
        return -1;
    }
    std::vector<char*> argv;
    argv.reserve(request.arguments.size() + 1);
    for (const std::string& argument : request.arguments) {
        // The system's interface is not const-correct; the texts are only read.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The C library reports a failed change of directory or a failed exec as the result here,
    // and has then already collected the short-lived child.
    pid_t child = -1;
    const int error = posix_spawn(&child, request.program.c_str(), fileActions.Get(),
                                  attributes.Get(), argv.data(), environ);
    return error == 0 ? child : -1;
}

}  // namespace wexutil
