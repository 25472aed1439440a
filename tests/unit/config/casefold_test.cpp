/*
 * Checks the case-insensitive comparison used for configuration names, in both argument orders,
 * and the prefix match that reports how many bytes of the text a case-insensitive prefix covers.
 */
#include "platform/config/casefold.h"

#include <gtest/gtest.h>

#include <string_view>

namespace orvessa {
namespace {

TEST(CaseFoldTest, NamesMatchWithoutRegardToCase) {
    struct Pair {
        std::string_view A;
        std::string_view B;
        bool Equal;
    };
    // Every pair is checked both ways, so the comparison must be symmetric; a match may pair texts
    // of different byte lengths, as with the three-byte Kelvin sign against one-byte k.
    const Pair pairs[] = {
        {"MAIN", "main", true},
        {"Main", "mAIN", true},
        {"NextImageTimer", "nextimagetimer", true},
        {"Main", "Main2", false},
        {"Main", "Mai", false},
        {"", "", true},
        {"ÄRGER", "ärger", true},
        {"ΣΟΦΙΑ", "σοφια", true},
        {"Ölstraße", "ÖLSTRASSE", false},  // one character never folds into two
        {"KELVIN", "\u212Aelvin", true},   // the Kelvin sign folds to k
        {"Zeile\xE4", "zeile\xE4", true},  // invalid bytes equal themselves
        {"Zeile\xE4", "zeile\xC4", false},
        {"Zeile\xE4", "zeileä", false},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.A) + " / " + std::string(pair.B));
        EXPECT_EQ(EqualIgnoringCase(pair.A, pair.B), pair.Equal);
        EXPECT_EQ(EqualIgnoringCase(pair.B, pair.A), pair.Equal);
    }
}

TEST(CaseFoldTest, PrefixMatchReportsTheBytesOfTheText) {
    EXPECT_EQ(MatchPrefixIgnoringCase("PM 8", "pm"), 2u);
    // The Kelvin sign takes three bytes, so matching the one-byte "k" reports 3: the count is of
    // bytes consumed in the text, not in the prefix.
    EXPECT_EQ(MatchPrefixIgnoringCase("\u212A9", "k"), 3u);
    EXPECT_EQ(MatchPrefixIgnoringCase("8 PM", "pm"), std::nullopt);
    EXPECT_EQ(MatchPrefixIgnoringCase("P", "pm"), std::nullopt);
    // An empty prefix matches any text and consumes nothing.
    EXPECT_EQ(MatchPrefixIgnoringCase("anything", ""), 0u);
}

}  // namespace
}  // namespace orvessa
