/*
 * Checks which texts count as identifiers, and that comparison and hashing both ignore the case of
 * ASCII letters. The function objects SameIdentifier and IdentifierHash are held to the same
 * results as the plain functions.
 */
#include "rtl/identifier.h"

#include <string_view>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Identifier, IsALetterOrUnderscoreThenLettersDigitsAndUnderscores)
{
    struct Case {
        std::string_view text;
        bool is_identifier;
    };
    // The last entry begins with a letter outside ASCII, whose UTF-8 bytes do not count as
    // letters.
    const Case cases[] = {
        {"Button1", true},    {"_", true},
        {"a_1_b", true},      {"Z9", true},
        {"", false},          {"1Button", false},
        {"Font.Name", false}, {"a-b", false},
        {"a b", false},       {"\xC3\xA9t\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_identifier(c.text), c.is_identifier);
    }
}

TEST(Identifier, IsTheSameButForTheCaseOfAsciiLettersAndHashesSoToo)
{
    struct Case {
        std::string_view a;
        std::string_view b;
        bool same;
    };
    // The pairs that must differ despite looking alike are 0x20 apart, just as 'A' and 'a' are:
    // 0x40 and 0x60, 0x5B and 0x7B, 0x89 and 0xA9. Folding by setting that bit without a letter
    // check would make them equal.
    const Case cases[] = {
        {"Caption", "Caption", true},
        {"Caption", "CAPTION", true},
        {"clBtnFace", "CLbtnface", true},
        {"_x1", "_X1", true},
        {"Caption", "Captio", false},
        {"Caption", "Captoin", false},
        // Only ASCII letters fold: '@' and '`' sit next to 'A' and 'a' but are not letters.
        {"a@", "a`", false},
        {"[", "{", false},
        {"\xC3\x89", "\xC3\xA9", false},  // É and é differ
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
        EXPECT_EQ(same_identifier(c.a, c.b), c.same);
        EXPECT_EQ(SameIdentifier{}(c.a, c.b), c.same);
        // Equal identifiers must hash alike, or a hash table would miss them. Different ones may
        // collide, so nothing is asked of them here.
        if (c.same) {
            EXPECT_EQ(identifier_hash(c.a), identifier_hash(c.b));
            EXPECT_EQ(IdentifierHash{}(c.a), identifier_hash(c.b));
        }
    }
    // One fixed pair rules out a hash that gives every identifier the same value.
    EXPECT_NE(identifier_hash("Label1"), identifier_hash("Label2"));
}

}  // namespace
}  // namespace platform
