/*
 * Checks decode_utf8 on single sequences, valid and malformed, then feeds it what append_utf8
 * writes. For malformed input the length matters most, since it tells a caller where to resume.
 */
#include "rtl/utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf8, DecodesOneSequenceAndSaysHowMuchToSkipWhenItIsMalformed)
{
    struct Case {
        const char* name;
        std::string text;
        char32_t code_point;
        std::size_t length;
        bool valid;
    };
    // A sequence cut short covers only the bytes that belong to it: E6 A8 before 'z' has length 2,
    // so the 'z' is still read. E0 80 AF is complete in shape but overlong, and is skipped whole,
    // whereas C0 can never lead and is skipped alone.
    const Case cases[] = {
        {"ascii", "a!", U'a', 1, true},
        {"two bytes", "\xC3\xA9", U'\u00E9', 2, true},
        {"three bytes", "\xE6\xA8\x99", U'\u6A19', 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4, true},
        {"highest code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, true},
        {"stray continuation byte", "\x80\x80", 0, 1, false},
        {"lead byte of an overlong form", "\xC0\xAF", 0, 1, false},
        {"overlong three bytes", "\xE0\x80\xAF", 0, 3, false},
        {"surrogate", "\xED\xA0\x80", 0, 3, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 4, false},
        {"cut short by the end", "\xE6\xA8", 0, 2, false},
        {"cut short by an ASCII byte", "\xE6\xA8z", 0, 2, false},
        {"no lead byte after F4", "\xF5\x80", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Utf8Sequence sequence = decode_utf8(c.text, 0);
        EXPECT_EQ(sequence.valid, c.valid);
        EXPECT_EQ(sequence.length, c.length);
        // The code point is compared only for valid sequences; the zeros in the other rows are
        // fillers.
        if (c.valid) {
            EXPECT_EQ(sequence.code_point, c.code_point);
        }
    }
}

TEST(Utf8, AppendsWhatItDecodes)
{
    // The values sit on both sides of each change in length: 7F and 80 (one to two bytes), 7FF and
    // 800 (two to three), FFFF and 10000 (three to four), with the lowest and highest code points
    // at the ends.
    for (char32_t c : {U'\0', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000',
                       U'\U0010FFFF'}) {
        std::string text;
        append_utf8(text, c);
        const Utf8Sequence sequence = decode_utf8(text, 0);
        EXPECT_TRUE(sequence.valid) << static_cast<unsigned>(c);
        EXPECT_EQ(sequence.code_point, c);
        EXPECT_EQ(sequence.length, text.size());
    }
}

}  // namespace
}  // namespace platform
