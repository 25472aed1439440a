#include <string>

#include "libs/wexutil2/clockseededrandom.h"
#include "libs/wexutil2/wexutil.h"

namespace {

// Offsets stay below 128, so that the low 8 bits of the first character give them back.
constexpr int kOffsetCount = 128;

// Code arithmetic wraps modulo 65536, which char16_t arithmetic cut back to 16 bits does.
char16_t Shifted(char16_t c, unsigned offset) {
    return static_cast<char16_t>(c + offset);
}

}  // namespace

std::u16string TWexUtil::TextEnCrypt(const std::u16string& normal) const {
    const auto offset = static_cast<unsigned>(wexutil::ClockSeededRandom().Below(kOffsetCount));
    std::u16string crypted(1, static_cast<char16_t>(offset));
    for (const char16_t c : normal) {
        crypted += Shifted(c, offset);
    }
    return crypted;
}

std::u16string TWexUtil::textdecrypt(const std::u16string& crypted) const {
    if (crypted.empty()) {
        return {};
    }
    const unsigned offset = crypted.front() & 0xFFu;
    std::u16string normal;
    for (std::size_t position = 1; position < crypted.size(); ++position) {
        normal += Shifted(crypted[position], 0x10000u - offset);
    }
    return normal;
}
