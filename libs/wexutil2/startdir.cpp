/*
 * Reads the /proc/self/exe link and keeps its target up to and including the last slash.
 */
#include <string>

#include "libs/wexutil2/procfs.h"
#include "libs/wexutil2/wexutil.h"

std::string TWexUtil::StartDir() const {
    const std::string executable = wexutil::ReadLinkTarget("/proc/self/exe");
    const std::size_t lastSlash = executable.rfind('/');
    if (lastSlash == std::string::npos) {
        return {};
    }
    return executable.substr(0, lastSlash + 1);
}
