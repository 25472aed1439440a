/*
 * Provides small readers for files under /proc. One follows a symbolic link with a buffer that
 * grows as needed; the other reads a file to its end.
 */
#include "libs/wexutil2/procfs.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace wexutil {

std::string ReadLinkTarget(const std::string& link) {
    // readlink writes no terminating zero and reports only how many bytes it wrote, so the buffer
    // grows until a result fits with room to spare.
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink(link.c_str(), target.data(), target.size());
        if (length < 0) {
            return {};
        }
        // A result that fills the buffer may have been cut short.
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        // A 256-byte target fills the first buffer exactly; the second try, with 512 bytes, shows
        // its true length.
        target.resize(target.size() * 2);
    }
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace wexutil
