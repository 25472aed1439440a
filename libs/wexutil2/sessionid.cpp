/*
 * Builds a 50-character session identifier by drawing each character from the 36 digits and
 * upper-case letters, the index coming from one generator seeded from the clock per call.
 */
#include <string_view>

#include "libs/wexutil2/clockseededrandom.h"
#include "libs/wexutil2/wexutil.h"

namespace {

constexpr std::u16string_view kIdentifierAlphabet = u"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kSessionIdLength = 50;

}  // namespace

std::u16string TWexUtil::BuildSessionID() const {
    wexutil::ClockSeededRandom random;
    std::u16string id;
    for (int drawn = 0; drawn < kSessionIdLength; ++drawn) {
        id += kIdentifierAlphabet[static_cast<std::size_t>(
            random.Below(static_cast<int>(kIdentifierAlphabet.size())))];
    }
    return id;
}
