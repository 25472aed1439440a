/*
 * Both tests use stat, which follows symbolic links; any stat failure, such as a missing path,
 * answers false.
 */
#include "platform/fileexists.h"

#include <sys/stat.h>

namespace orvessa {

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace orvessa
