#include <string>

#include "libs/wexutil2/wexutil.h"

namespace {

const char* const kProgramFileName = "orvessa";

}  // namespace

namespace wexutil {

std::string RelaunchCommandLine(const std::string& startDir) {
    // A bare name would be looked up on PATH; "./" keeps it in the current directory.
    const std::string directory = startDir.empty() ? std::string("./") : startDir;
    return QuoteArgument(directory + kProgramFileName);
}

}  // namespace wexutil

void TWexUtil::Relaunch() {
    ExecNewProcess(wexutil::RelaunchCommandLine(StartDir()), false, true);
}
