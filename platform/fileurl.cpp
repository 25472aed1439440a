#include "platform/fileurl.h"

#include <string_view>

namespace orvessa {

namespace {

constexpr std::string_view kReserved = "*<>#%\"{}|\\^[]`+";
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool KeptAsItIs(unsigned char byte) {
    return byte >= 33 && byte <= 127 && kReserved.find(static_cast<char>(byte)) == kReserved.npos;
}

}  // namespace

std::string EncodeUrlPath(const std::string& path) {
    std::string url;
    url.reserve(path.size());
    // The path is UTF-8 already: encoding each byte of a character is encoding its UTF-8 form.
    for (const char character : path) {
        const auto byte = static_cast<unsigned char>(character);
        if (KeptAsItIs(byte)) {
            url.push_back(character);
        } else {
            url.push_back('%');
            url.push_back(kHexDigits[byte >> 4]);
            url.push_back(kHexDigits[byte & 0x0F]);
        }
    }
    return url;
}

}  // namespace orvessa
