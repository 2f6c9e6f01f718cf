// Breaking the banner's text into lines, measured here a pixel a character.
#include "text_wrap.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using formview::wrap_text;

int characters(std::string_view text)
{
    int count = 0;
    for (const char byte : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character
        // counts once: "標籤" is six bytes but measures 2.
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }
    return count;
}

TEST(TextWrap, BreaksAtSpacesAndInsideWordsTooWideForALine)
{
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // The remainder of a split word shares its line with the next word: at width 8 the path ends
    // in "h", which is joined by "here". A run of spaces at a break vanishes whole, width 0 still
    // puts one character on a line, and empty text gives one empty line.
    const Case cases[] = {
        {"short", 10, {"short"}},
        {"exactly", 7, {"exactly"}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 6, {"one", "two", "three"}},
        {"aaa   bbb", 4, {"aaa", "bbb"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"see /a/very/long/path here", 8, {"see", "/a/very/", "long/pat", "h here"}},
        {"標籤一測試", 2, {"標籤", "一測", "試"}},
        {"first\nsecond line", 8, {"first", "second", "line"}},
        {"abc", 0, {"a", "b", "c"}},
        {"", 5, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrap_text(c.text, c.width, characters), c.lines);
    }
}

TEST(TextWrap, NoLineIsWiderThanAllowedAndNothingButSpacesIsLost)
{
    const std::string text =
        "/tmp/a-folder-of-its-own/Unit2.form:23:3: error: unknown class 'TButon' of component "
        "'Button1' (did you mean 'TButton'?)";
    // Starts at 1 because at width 0 a line still holds one character, which would exceed the
    // limit checked below.
    for (int width = 1; width < 60; ++width) {
        SCOPED_TRACE(width);
        std::string joined;
        for (const std::string& line : wrap_text(text, width, characters)) {
            EXPECT_LE(characters(line), width) << line;
            EXPECT_FALSE(line.empty());
            joined += line;
        }
        std::string expected = text;
        // Spaces are dropped at breaks but kept inside lines, so both sides lose them before
        // comparing; any other character lost, repeated or moved still shows.
        std::erase(expected, ' ');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, expected);
    }
}

}  // namespace
