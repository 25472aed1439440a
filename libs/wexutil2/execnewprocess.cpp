/*
 * Starts a command line as a child process without a shell. The line is split into words, and the
 * first word is resolved to a file. The child runs in a process group of its own and is then
 * either waited for or handed to CollectWhenEnded.
 */
#include <string>
#include <vector>

#include "libs/wexutil2/childwait.h"
#include "libs/wexutil2/processstart.h"
#include "libs/wexutil2/programlookup.h"
#include "libs/wexutil2/wexutil.h"

bool TWexUtil::ExecNewProcess(const std::string& ProgramName, bool Wait,
                              [[maybe_unused]] bool aShow) {
    std::vector<std::string> words = wexutil::SplitCommandLine(ProgramName);
    if (words.empty()) {
        return false;
    }
    wexutil::SpawnRequest request;
    // A word holding a slash is used as it is; any other is searched on PATH, and an empty result
    // means no executable file was found.
    request.program = wexutil::ResolveProgram(words.front());
    request.arguments = std::move(words);
    request.ownProcessGroup = true;
    if (request.program.empty()) {
        return false;
    }
    const pid_t child = wexutil::Spawn(request);
    if (child < 0) {
        return false;
    }
    if (Wait) {
        wexutil::WaitForExit(child);
    } else {
        wexutil::CollectWhenEnded(child);
    }
    return true;
}
