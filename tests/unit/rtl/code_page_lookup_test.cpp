/*
 * Checks what happens to text when a code page has no converter: it degrades to replacement
 * characters, and one notice per code page goes to stderr. Each test installs a lookup that denies
 * some converters through LookupInUse, captures stderr around the conversions, and compares both
 * the text and the notices. The lookup is state shared by the whole program, so it has to be put
 * back before another test runs.
 */
#include "rtl/code_page_lookup.h"

#include <string>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// "標籤一測試" in Big5; its fifth byte, 0x40, is ASCII '@'.
const char big5_test_text[] = "\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5";
// Ten bytes give ten characters, as without a converter lead and trail bytes cannot be paired. The
// 0x40 that is half of a Big5 character therefore shows as '@'.
const std::u16string big5_without_converter =
    u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD@\uFFFD\uFFFD\uFFFD\uFFFD";
const std::string no_big5_converter =
    "no converter for code page 950 (Big5); text in it is shown as replacement characters\n";

// Sets a lookup for one test and puts the one before back, whatever the test does.
class LookupInUse {
public:
    // set_code_page_lookup returns the lookup it replaces, which is kept for the destructor.
    explicit LookupInUse(CodePageLookup lookup) : before_(set_code_page_lookup(lookup)) {}
    // A copy would put the old lookup back a second time, possibly over a newer one.
    LookupInUse(const LookupInUse&) = delete;
    LookupInUse& operator=(const LookupInUse&) = delete;
    ~LookupInUse() { set_code_page_lookup(before_); }

private:
    CodePageLookup before_;
};

// A system with every converter but Big5's.
bool all_but_big5(CodePage code_page)
{
    return code_page != CP_Big5 && system_has_converter(code_page);
}

TEST(CodePageLookup, AMissingConverterIsSaidOnceAndItsTextKeepsOnlyAscii)
{
    const LookupInUse lookup(all_but_big5);
    ::testing::internal::CaptureStderr();
    const AnsiString label(big5_test_text, CP_Big5);
    const std::u16string shown = label.to_utf16();
    // A second conversion of the same text, which must not add a second notice.
    const std::string shown_again = label.to_utf8();
    const std::string encoded = encode_from_utf16(u"Caption \u6A19", CP_Big5);
    const std::u16string other_code_page = AnsiString("caf\xE9", CP_Latin1252).to_utf16();
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(shown, big5_without_converter);
    EXPECT_EQ(shown_again, utf16_to_utf8(big5_without_converter));
    // When encoding, the character that cannot be converted becomes '?', while the ASCII around it
    // is kept.
    EXPECT_EQ(encoded, "Caption ?");
    EXPECT_EQ(other_code_page, u"caf\u00E9");
    EXPECT_EQ(said, no_big5_converter);
}

TEST(CodePageLookup, EachCodePageWithoutAConverterIsSaidOnceWhateverTheDirection)
{
    // Code pages 1252 and 950 are each used in both directions, one starting with encoding and the
    // other with decoding, and must still be named once. The notices are expected in order of
    // first use.
    const LookupInUse lookup([](CodePage) { return false; });
    ::testing::internal::CaptureStderr();
    encode_from_utf16(u"\u00E9", CP_Latin1252);
    decode_to_utf16("\xE9", CP_Latin1252);
    decode_to_utf16(big5_test_text, CP_Big5);
    encode_from_utf16(u"\u6A19", CP_Big5);
    // 1251 has no descriptive name in its notice, so the form without parentheses is covered too.
    decode_to_utf16("\x80", 1251);
    const std::u16string utf8 = AnsiString("\xC3\xA9", CP_Utf8).to_utf16();
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(utf8, u"\u00E9");  // needs no converter
    EXPECT_EQ(said,
              "no converter for code page 1252 (Western European); text in it is shown as "
              "replacement characters\n" +
                  no_big5_converter +
                  "no converter for code page 1251; text in it is shown as replacement "
                  "characters\n");
}

// A new lookup starts with nothing said, and the system's converts the text again.
TEST(CodePageLookup, ANewLookupStartsAfresh)
{
    {
        // The block ends the life of the guard, so the conversion after it runs with the previous
        // lookup.
        const LookupInUse lookup(all_but_big5);
        ::testing::internal::CaptureStderr();
        decode_to_utf16(big5_test_text, CP_Big5);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), no_big5_converter);
    }
    ::testing::internal::CaptureStderr();
    const std::u16string shown = decode_to_utf16(big5_test_text, CP_Big5);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(shown, u"\u6A19\u7C64\u4E00\u6E2C\u8A66");
    {
        const LookupInUse lookup(all_but_big5);
        ::testing::internal::CaptureStderr();
        decode_to_utf16(big5_test_text, CP_Big5);
        // The same notice is due again although the first block already caused it, because
        // installing a lookup clears the record of what was said.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), no_big5_converter);
    }
}

}  // namespace
