#include <string>

#include "libs/wexutil2/asciicase.h"
#include "libs/wexutil2/wexutil.h"

namespace {

bool IsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

}  // namespace

std::u16string TWexUtil::RemoveNonLettersNumbers(const std::u16string& intext) const {
    std::u16string kept;
    for (const char16_t c : intext) {
        if (IsAsciiLetterOrDigit(c)) {
            kept += c;
        }
    }
    return kept;
}

std::u16string TWexUtil::DoProperCase(const std::u16string& sIn) const {
    std::u16string proper(sIn);
    for (char16_t& c : proper) {
        c = wexutil::AsciiLower(c);
    }
    // Only a blank starts a word: after a hyphen, an apostrophe or a tab the letter stays small.
    for (std::size_t position = 0; position < proper.size(); ++position) {
        if (position == 0 || proper[position - 1] == u' ') {
            proper[position] = wexutil::AsciiUpper(proper[position]);
        }
    }
    return proper;
}
