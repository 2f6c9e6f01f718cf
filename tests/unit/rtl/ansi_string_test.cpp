/*
 * Checks AnsiString, a byte string that carries its code page, and the conversions between those
 * bytes, UTF-16 and UTF-8. Most tests run a table of byte strings with their code pages and
 * compare to_utf16 with the expected text. Some also check the way back through encode_from_utf16,
 * or compare to_utf8 with utf16_to_utf8 of the same text. The constants below give one text in
 * three encodings, so that a conversion is checked against fixed values and not against another
 * conversion.
 */
#include "rtl/ansi_string.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// "標籤一測試" in Big5, and the same five characters in UTF-8 and UTF-16.
const char big5_test_text[] = "\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5";
const char utf8_test_text[] = "\xE6\xA8\x99\xE7\xB1\xA4\xE4\xB8\x80\xE6\xB8\xAC\xE8\xA9\xA6";
const std::u16string utf16_test_text = u"\u6A19\u7C64\u4E00\u6E2C\u8A66";

TEST(AnsiString, HoldsBytesAndCodePage)
{
    AnsiString text(big5_test_text, CP_Big5);
    EXPECT_EQ(text.Length(), 10u);
    EXPECT_EQ(text.code_page(), CP_Big5);
    EXPECT_STREQ(text.c_str(), big5_test_text);

    // The explicit length keeps the bytes after the NUL; a length found by searching for the
    // terminator would be 2, not 5.
    AnsiString counted("ab\0cd", 5, CP_Latin1252);
    EXPECT_EQ(counted.Length(), 5u);
    EXPECT_EQ(counted.bytes(), std::string("ab\0cd", 5));

    EXPECT_TRUE(AnsiString().IsEmpty());
    // A null pointer is accepted and gives an empty string.
    EXPECT_TRUE(AnsiString(nullptr).IsEmpty());
}

TEST(AnsiString, Big5TestTextConvertsToTheFiveCharacters)
{
    AnsiString text(big5_test_text, CP_Big5);
    EXPECT_EQ(text.to_utf16(), utf16_test_text);
    EXPECT_EQ(text.to_utf8(), utf8_test_text);
}

TEST(AnsiString, ConvertsEachSupportedCodePage)
{
    struct Case {
        const char* name;
        std::string bytes;
        CodePage code_page;
        std::u16string expected;
    };
    const Case cases[] = {
        {"ascii in big5", "Button1", CP_Big5, u"Button1"},
        {"1252 accents and euro", "caf\xE9 \x80", CP_Latin1252, u"caf\u00E9 \u20AC"},
        {"utf-8 two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", CP_Utf8,
         u"\u00E9\u20AC\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnsiString text(c.bytes, c.code_page);
        EXPECT_EQ(text.to_utf16(), c.expected);
        // The way back must give the same bytes, so this table can hold only valid text: a
        // replacement character does not encode to the byte it came from.
        EXPECT_EQ(encode_from_utf16(c.expected, c.code_page), c.bytes);
    }
}

// Only UTF-8 that is all ASCII is taken as it is; whatever else converts the long way.
TEST(AnsiString, OnlyAsciiUtf8SkipsDecoding)
{
    struct Case {
        const char* name;
        std::string bytes;
        CodePage code_page;
        bool ascii_utf8;
        std::u16string utf16;
    };
    // The NUL case passes its length explicitly, since a plain literal would end after "a". ASCII
    // in 1252 has the same bytes as in UTF-8 but still reports false, because the code page counts
    // too.
    const Case cases[] = {
        {"empty", "", CP_Utf8, true, u""},
        {"ascii", "Button12 ~", CP_Utf8, true, u"Button12 ~"},
        {"ascii with a nul", std::string("a\0b", 3), CP_Utf8, true, std::u16string(u"a\0b", 3)},
        {"one byte past ascii", "Caf\xC3\xA9", CP_Utf8, false, u"Caf\u00E9"},
        {"invalid after ascii", "abc\xFF", CP_Utf8, false, u"abc\uFFFD"},
        {"ascii in 1252", "Button1", CP_Latin1252, false, u"Button1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnsiString text(c.bytes, c.code_page);
        EXPECT_EQ(text.is_ascii_utf8(), c.ascii_utf8);
        EXPECT_EQ(text.to_utf16(), c.utf16);
        // Invalid input must come out repaired here as well: "abc\xFF" gives "abc" and the three
        // bytes of U+FFFD, not the raw 0xFF.
        EXPECT_EQ(text.to_utf8(), utf16_to_utf8(c.utf16));
    }
}

TEST(AnsiString, InvalidBytesBecomeReplacementCharactersWithoutThrowing)
{
    struct Case {
        const char* name;
        std::string bytes;
        CodePage code_page;
        std::u16string expected;
    };
    // The number of replacement characters shows how much is skipped at a time. C0 AF gives two,
    // as C0 cannot start a sequence and AF is then a stray; ED A0 80 is well shaped and gives one
    // for all three bytes. The stray continuation literal is split because "b" is a hex digit and
    // would otherwise join the escape.
    const Case cases[] = {
        {"big5 lead byte at the end", "a\xBC", CP_Big5, u"a\uFFFD"},
        {"big5 lead byte before a byte that cannot trail", "\xBC \xBC\xD0", CP_Big5,
         u"\uFFFD \u6A19"},
        {"utf-8 stray continuation",
         "a\x80"
         "b",
         CP_Utf8, u"a\uFFFDb"},
        {"utf-8 truncated sequence", "\xE6\xA8", CP_Utf8, u"\uFFFD"},
        {"utf-8 overlong", "\xC0\xAF", CP_Utf8, u"\uFFFD\uFFFD"},
        {"utf-8 surrogate", "\xED\xA0\x80", CP_Utf8, u"\uFFFD"},
        {"utf-8 past U+10FFFF", "\xF4\x90\x80\x80", CP_Utf8, u"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnsiString(c.bytes, c.code_page).to_utf16(), c.expected);
    }
    EXPECT_EQ(utf16_to_utf8(u"a\xD800"), "a\xEF\xBF\xBD");  // unpaired surrogate
}

TEST(AnsiString, ComparesAndConcatenatesBytes)
{
    AnsiString a("abc");
    AnsiString b("abd");
    EXPECT_TRUE(a < b);
    EXPECT_EQ(a, AnsiString("abc"));
    EXPECT_NE(a, b);
    EXPECT_EQ((a + b).bytes(), "abcabd");

    // The right side is converted into the left side's code page.
    AnsiString big5(big5_test_text, CP_Big5);
    // Joining the raw bytes would put Big5 into a string marked UTF-8, so the five characters must
    // arrive as 15 bytes of UTF-8.
    AnsiString joined = AnsiString("x: ", CP_Utf8) + big5;
    EXPECT_EQ(joined.code_page(), CP_Utf8);
    EXPECT_EQ(joined.bytes(), std::string("x: ") + utf8_test_text);
}

}  // namespace
