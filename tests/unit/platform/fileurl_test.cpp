/*
 * Checks, one parameter per case, which characters of a path EncodeUrlPath writes as percent
 * escapes and which it keeps. Backslashes, blanks, control and reserved characters and every byte
 * of a multi-byte UTF-8 character are escaped, while letters, digits and the listed marks pass
 * unchanged. An empty path stays empty.
 */
#include "platform/fileurl.h"

#include <gtest/gtest.h>

#include <string>

namespace orvessa {
namespace {

struct EncodingCase {
    const char* name;
    std::string path;
    std::string encoded;
};

// Lets googletest print a failing case by its name instead of dumping the raw struct bytes.
void PrintTo(const EncodingCase& encodingCase, std::ostream* out) {
    *out << encodingCase.name;
}

class EncodeUrlPathTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodeUrlPathTest, EncodesAsTheFileUrlNeedsIt) {
    EXPECT_EQ(EncodeUrlPath(GetParam().path), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, EncodeUrlPathTest,
    ::testing::Values(
        EncodingCase{"DriveLetterAndBackslashes", "C:\\Clips\\Summer sale.mp4",
                     "C:%5CClips%5CSummer%20sale.mp4"},
        EncodingCase{"SmallEWithAcute", "/clips/\xC3\xA9t\xC3\xA9.mp4", "/clips/%C3%A9t%C3%A9.mp4"},
        EncodingCase{"BeyondTheFirstPlaneAsOneCharacter", "/\xF0\x9F\x98\x80.mp4",
                     "/%F0%9F%98%80.mp4"},
        EncodingCase{"LettersDigitsAndKeptMarks", "/a-Z_0.9/~!$&'()=,;:@?.avi",
                     "/a-Z_0.9/~!$&'()=,;:@?.avi"},
        EncodingCase{"EachReservedCharacter", "*<>#%\"{}|\\^[]`+",
                     "%2A%3C%3E%23%25%22%7B%7D%7C%5C%5E%5B%5D%60%2B"},
        EncodingCase{"SpaceAndControlCharacters", std::string(" \t\x1F\x01", 4), "%20%09%1F%01"},
        EncodingCase{"CodesAroundTheKeptRange", std::string("\x20\x21\x7F\xC2\x80", 5),
                     "%20!\x7F%C2%80"},
        EncodingCase{"EmptyPath", "", ""}),
    [](const ::testing::TestParamInfo<EncodingCase>& encodingCase) {
        // Each case's name becomes the suffix of its test name, so every name in the list must be
        // a valid, unique test name identifier.
        return std::string(encodingCase.param.name);
    });

}  // namespace
}  // namespace orvessa
