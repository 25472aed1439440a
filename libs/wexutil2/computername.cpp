#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "libs/wexutil2/wexutil.h"

namespace {

// The longest computer name the system has always allowed; a longer one is refused whole
// rather than cut.
constexpr std::size_t kLongestComputerName = 15;
constexpr mode_t kNewFileMode = 0644;

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// A single DNS label: what every resolver, every service and the file's readers take as one
// name, unchanged.
bool IsValidComputerName(std::string_view name) {
    return !name.empty() && name.size() <= kLongestComputerName &&
           std::all_of(name.begin(), name.end(), IsNameCharacter) && name.front() != '-' &&
           name.back() != '-';
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos) {
        return ".";
    }
    return lastSlash == 0 ? std::string("/") : path.substr(0, lastSlash);
}

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file beside the target that takes the target's place in one step once it is complete,
// so that readers see the old content or the new one, never a part. Removed when it is given
// up.
class ReplacementFile {
  public:
    explicit ReplacementFile(const std::string& target)
        : FTarget(target), FPath(DirectoryOf(target) + "/.hostname.XXXXXX") {
        FFd = mkostemp(FPath.data(), O_CLOEXEC);
    }
    ~ReplacementFile() {
        if (FFd >= 0) {
            close(FFd);
            unlink(FPath.c_str());
        }
    }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool Replace(std::string_view content) {
        if (FFd < 0) {
            return false;
        }
        struct stat existing {};
        const mode_t mode =
            stat(FTarget.c_str(), &existing) == 0 ? existing.st_mode & 07777 : kNewFileMode;
        if (fchmod(FFd, mode) != 0 || !WriteAll(FFd, content) || fsync(FFd) != 0) {
            return false;
        }
        const int fd = FFd;
        FFd = -1;
        if (close(fd) != 0 || rename(FPath.c_str(), FTarget.c_str()) != 0) {
            unlink(FPath.c_str());
            return false;
        }
        return true;
    }

  private:
    std::string FTarget;
    std::string FPath;
    int FFd = -1;
};

}  // namespace

bool TWexUtil::SetComputerName(const std::string& AComputerName) const {
    if (!IsValidComputerName(AComputerName)) {
        return false;
    }
    return ReplacementFile(FHostNameFile).Replace(AComputerName + "\n");
}
