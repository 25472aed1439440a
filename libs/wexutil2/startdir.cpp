#include <unistd.h>

#include <string>

#include "libs/wexutil2/wexutil.h"

namespace {

// The target of a symbolic link, or the empty text when it cannot be read.
std::string ReadLinkTarget(const char* link) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink(link, target.data(), target.size());
        if (length < 0) {
            return {};
        }
        // A result that fills the buffer may have been cut short.
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

}  // namespace

std::string TWexUtil::StartDir() const {
    const std::string executable = ReadLinkTarget("/proc/self/exe");
    const std::size_t lastSlash = executable.rfind('/');
    if (lastSlash == std::string::npos) {
        return {};
    }
    return executable.substr(0, lastSlash + 1);
}
