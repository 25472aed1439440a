/*
 * Resolves a program word to a file to execute, as a shell would. A word with a slash is taken as
 * it is. Any other word is looked for in each directory of the search path in turn, and the first
 * regular file the caller may execute is returned as an absolute path.
 */
#include "libs/wexutil2/programlookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace wexutil {

namespace {

std::string SearchPath() {
    if (const char* path = std::getenv("PATH")) {
        return path;
    }
    // Without PATH, the system's default path is used. confstr gives the size including the
    // terminating zero, or 0 when there is none.
    const std::size_t size = confstr(_CS_PATH, nullptr, 0);
    if (size == 0) {
        return "/bin:/usr/bin";
    }
    std::string path(size, '\0');
    confstr(_CS_PATH, path.data(), size);
    // Drops the terminating zero that confstr counted in its size.
    path.resize(size - 1);
    return path;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::string() : absolute.string();
}

}  // namespace

bool IsExecutableFile(const std::string& path) {
    struct stat status {};
    // AT_EACCESS checks with the effective ids. The S_ISREG test keeps out directories, which also
    // carry execute bits.
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string FindOnPath(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    const std::string searchPath = SearchPath();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = searchPath.find(':', start);
        // Past the last colon end is npos, so substr takes the rest: for "/bin:/usr/bin" the
        // second pass reads "/usr/bin".
        const std::string entry = searchPath.substr(start, end - start);
        // An empty entry means the current directory, as for the shell.
        const std::string directory = entry.empty() ? std::string(1, '.') : entry;
        const std::string candidate = directory + "/" + name;
        if (IsExecutableFile(candidate)) {
            // A relative entry such as "." gives a relative candidate. It is made absolute against
            // the current directory, so a later change of directory does not change which file is
            // meant.
            return AbsolutePath(candidate);
        }
        if (end == std::string::npos) {
            return {};
        }
        start = end + 1;
    }
}

std::string ResolveProgram(const std::string& word) {
    if (word.find('/') != std::string::npos) {
        return word;
    }
    return FindOnPath(word);
}

}  // namespace wexutil
