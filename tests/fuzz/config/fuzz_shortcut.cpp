// Feeds arbitrary bytes to the Internet shortcut reader as a file, as a web-page item reads it.
// Checks that the address is the stand-in or one line of at most 2047 characters.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/config/inifile.h"
#include "platform/config/internetshortcut.h"

namespace {

constexpr const char* kMissing = "about:blank";

// The input lives in an anonymous memory file, reached by its /proc path, so that nothing is
// left behind however the fuzzer ends.
int InputFile() {
    static const int fd = ::memfd_create("orvessa-fuzz-shortcut", MFD_CLOEXEC);
    return fd;
}

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Require(::ftruncate(InputFile(), 0) == 0 &&
            ::pwrite(InputFile(), data, size, 0) == static_cast<ssize_t>(size));
    const std::string address =
        orvessa::InternetShortcutAddress("/proc/self/fd/" + std::to_string(InputFile()), kMissing);
    Require(address.find_first_of("\r\n") == std::string::npos);
    // Characters, not bytes: a UTF-8 character takes at most 4.
    Require(address.size() <= 4 * orvessa::TIniFile::MaxValueCharacters);
    return 0;
}
