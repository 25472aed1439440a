#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "libs/wexutil2/hostdetails.h"
#include "libs/wexutil2/wexutil.h"

namespace {

constexpr std::size_t kFirstBufferSize = 1024;
// Account records come from local files or a directory service; none is anywhere near this.
constexpr std::size_t kLargestBufferSize = 1 << 20;

// The account name of the user, from the system's account databases; empty when not found.
std::string AccountName(uid_t user) {
    std::vector<char> buffer(kFirstBufferSize);
    for (;;) {
        passwd record{};
        passwd* found = nullptr;
        const int error = getpwuid_r(user, &record, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < kLargestBufferSize) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return error == 0 && found != nullptr ? std::string(found->pw_name) : std::string();
    }
}

}  // namespace

namespace wexutil {

std::string AccountDomain(const std::string& userName, const std::string& hostName) {
    if (userName.empty()) {
        return {};
    }
    const std::size_t at = userName.rfind('@');
    if (at != std::string::npos && at + 1 < userName.size()) {
        return userName.substr(at + 1);
    }
    return hostName;
}

}  // namespace wexutil

std::string TWexUtil::CurrentUserName() const {
    return AccountName(geteuid());
}

std::string TWexUtil::GetDomainName() const {
    return wexutil::AccountDomain(CurrentUserName(), wexutil::LocalHostName());
}
