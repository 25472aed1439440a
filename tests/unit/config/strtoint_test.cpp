/*
 * Table-driven tests for StrToInt, where each case pairs a text with the 32-bit value it must
 * yield or with nullopt where the text must be refused. The decimal suite pins signs, leading
 * blanks and the exact int32 bounds. The hexadecimal suite covers the four prefixes and the 32-bit
 * pattern rule. The rejected suite lists the shapes that must fail.
 */
#include "platform/config/strtoint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace orvessa {
namespace {

struct IntegerCase {
    std::string_view Text;
    std::optional<std::int32_t> Expected;
};

// Shows a case as its quoted text, so a failing parameter reads as the input rather than as raw
// struct bytes.
void PrintTo(const IntegerCase& c, std::ostream* out) {
    *out << '"' << c.Text << '"';
}

class StrToIntTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(StrToIntTest, ConvertsOrFails) {
    // Comparing the optionals means a refused text must give nullopt, not some fallback value such
    // as 0.
    EXPECT_EQ(StrToInt(GetParam().Text), GetParam().Expected);
}

// Leading blanks and zeros are skipped, and the int32 ends are the limit: 2147483647 and
// -2147483648 pass, while one step past either, or any longer number, is refused.
INSTANTIATE_TEST_SUITE_P(Decimal, StrToIntTest,
                         ::testing::Values(IntegerCase{"5000", 5000}, IntegerCase{"0", 0},
                                           IntegerCase{"-1", -1}, IntegerCase{"+17", 17},
                                           IntegerCase{"0005000", 5000}, IntegerCase{"   42", 42},
                                           IntegerCase{"\t42", 42}, IntegerCase{"  -42", -42},
                                           IntegerCase{"2147483647", 2147483647},
                                           IntegerCase{"-2147483648", INT32_MIN},
                                           IntegerCase{"2147483648", std::nullopt},
                                           IntegerCase{"-2147483649", std::nullopt},
                                           IntegerCase{"99999999999999999999", std::nullopt}));

// Hex digits fill an unsigned 32-bit pattern that is then read as int32, so $FFFFFFFF is -1 and
// -$FFFFFFFF negates that to 1; a ninth significant digit is refused.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, StrToIntTest,
    ::testing::Values(IntegerCase{"0x1388", 5000}, IntegerCase{"0X1388", 5000},
                      IntegerCase{"$10", 16}, IntegerCase{"x10", 16}, IntegerCase{"X10", 16},
                      IntegerCase{"$ff", 255}, IntegerCase{"$FFFFFFFF", -1},
                      IntegerCase{"0xFFFFFFFF", -1}, IntegerCase{"x80000000", INT32_MIN},
                      IntegerCase{"$7FFFFFFF", 2147483647},
                      // leading zeros are not significant digits
                      IntegerCase{"0x000000010", 16}, IntegerCase{"$0FFFFFFFF", -1},
                      IntegerCase{"$100000000", std::nullopt},
                      // a sign negates the 32-bit pattern
                      IntegerCase{"-$10", -16}, IntegerCase{"+0x10", 16},
                      IntegerCase{"-$FFFFFFFF", 1}, IntegerCase{"  -0x10", -16}));

// Blanks may only lead, and a sign or prefix must be followed at once by digits.
INSTANTIATE_TEST_SUITE_P(
    Rejected, StrToIntTest,
    ::testing::Values(IntegerCase{"", std::nullopt}, IntegerCase{"   ", std::nullopt},
                      IntegerCase{"5000ms", std::nullopt}, IntegerCase{"42 ", std::nullopt},
                      IntegerCase{"true", std::nullopt}, IntegerCase{"+", std::nullopt},
                      IntegerCase{"-", std::nullopt}, IntegerCase{"$", std::nullopt},
                      IntegerCase{"0x", std::nullopt}, IntegerCase{"-$", std::nullopt},
                      IntegerCase{"$-10", std::nullopt}, IntegerCase{"0x1G", std::nullopt},
                      IntegerCase{"+-1", std::nullopt}, IntegerCase{"1,000", std::nullopt},
                      IntegerCase{"1.5", std::nullopt}, IntegerCase{"- 1", std::nullopt},
                      IntegerCase{"0x 10", std::nullopt}));

}  // namespace
}  // namespace orvessa
