/*
 * Checks how names and places are put into error messages: long names are shortened to their two
 * ends, quoted names inside a detail are shortened one by one, and a position is joined to its
 * source name. Most expectations are built from max_name_in_message or from name_in_message
 * itself, so they hold for other limits too. The inputs are far longer than the limit to make sure
 * that a cut takes place.
 */
#include "description/location.h"

#include <string>

#include <gtest/gtest.h>

#include "description/form_error.h"

namespace platform {
namespace {

// True when `text` is whole UTF-8 characters: a cut that split one would leave a lead byte
// without its continuation bytes, or continuation bytes without their lead.
bool is_whole_utf8(const std::string& text)
{
    // The step is at the end of the body, as it depends on the length of the character just
    // checked.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xe6 gives 3. A continuation byte such as 0xa8 would
        // come out as 2 here, but the next test rejects it before the length is used.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        if ((lead & 0xc0) == 0x80 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

TEST(NameInMessage, KeepsShortNamesAndCutsLongOnesToTheirEnds)
{
    // A name of exactly the limit is still kept whole.
    const std::string exact(max_name_in_message, 'a');
    EXPECT_EQ(name_in_message("Unit1.form"), "Unit1.form");
    EXPECT_EQ(name_in_message(exact), exact);

    // The dots that mark the cut count towards the limit, so the result as a whole must not exceed
    // it.
    const std::string long_name = "head" + std::string(10'000'000, 'x') + "tail";
    const std::string cut = name_in_message(long_name);
    EXPECT_LE(cut.size(), max_name_in_message);
    EXPECT_EQ(cut.substr(0, 4), "head");
    EXPECT_EQ(cut.substr(cut.size() - 4), "tail");
    EXPECT_NE(cut.find("..."), std::string::npos);
}

TEST(NameInMessage, NeverCutsInsideACharacter)
{
    // Three-byte characters put a character boundary at every third byte only, so wherever
    // the cut falls it has to move to one.
    std::string name;
    while (name.size() < 3 * max_name_in_message) {
        name += "\xe6\xa8\x99";  // 標
    }
    // The added bytes shift the end of the name against the three-byte pattern, so the start of
    // the kept tail is tried at each of the three offsets within a character.
    for (std::size_t extra : {0, 1, 2}) {
        const std::string cut = name_in_message(name + std::string(extra, 'z'));
        EXPECT_TRUE(is_whole_utf8(cut)) << "with " << extra << " more bytes";
        EXPECT_LE(cut.size(), max_name_in_message);
    }
}

TEST(FormatLocation, CutsTheNameButKeepsThePlace)
{
    const std::string path = std::string(5000, 'p') + ".form";
    const std::string text = format_location(SourceLocation{path, 14, 5});
    // The position is added after the name is cut, so the text may be longer than the name limit
    // by the length of ":14:5".
    EXPECT_LE(text.size(), max_name_in_message + 10);
    EXPECT_EQ(text.substr(text.size() - 10), ".form:14:5");
    EXPECT_EQ(format_location(StreamLocation{"resource TFORM2", 0x2a}),
              "resource TFORM2: offset 0x2a");
}

TEST(NamesInMessage, CutsEachLongQuotedNameAndLeavesTheRest)
{
    const std::string long_name = "Button" + std::string(10'000, 'x') + "1";
    // Each quoted name must come out just as name_in_message cuts it alone, whatever surrounds it.
    const std::string cut = name_in_message(long_name);
    struct Row {
        std::string detail;
        std::string expected;
    };
    const Row rows[] = {
        {"unknown property 'Captoin' on 'Label1'", "unknown property 'Captoin' on 'Label1'"},
        {"no name quoted", "no name quoted"},
        {"handler '" + long_name + "' of '" + long_name + "' (did you mean '" + long_name + "'?)",
         "handler '" + cut + "' of '" + cut + "' (did you mean '" + cut + "'?)"},
        {"'" + long_name + "'", "'" + cut + "'"},
        // A quote left open is text, not a name.
        {"unexpected ''' then '" + long_name, "unexpected ''' then '" + long_name},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(names_in_message(row.detail), row.expected);
    }
}

TEST(FormError, NamesInItsMessageAreCutAsFileNamesAre)
{
    const std::string long_name(10'000, 'n');
    const FormError error(FormError::Kind::UnknownProperty,
                          SourceLocation{std::string(10'000, 'f'), 3, 1},
                          "unknown property '" + long_name + "' on '" + long_name + "'");
    // The detail is already cut when it is read back, and what() puts the cut source name and the
    // position in front of it.
    EXPECT_EQ(error.detail(), "unknown property '" + name_in_message(long_name) + "' on '" +
                                  name_in_message(long_name) + "'");
    EXPECT_EQ(std::string(error.what()),
              name_in_message(std::string(10'000, 'f')) + ":3:1: " + error.detail());
}

TEST(Locate, JoinsAPositionToTheSourceName)
{
    // The kind of position decides the kind of location: line and column, stream offset, or none,
    // in which case the source name is dropped.
    const SourceName source("Unit2.form");
    EXPECT_EQ(locate(source, TextPosition{14, 5}), Location(SourceLocation{"Unit2.form", 14, 5}));
    EXPECT_EQ(locate(source, StreamOffset{0x2a}), Location(StreamLocation{"Unit2.form", 0x2a}));
    EXPECT_EQ(locate(source, NoLocation{}), Location(NoLocation{}));
}

TEST(SourceName, CopiesShareTheTextAndCompareByIt)
{
    const SourceName a(std::string("Unit2.form"));
    const SourceName copy = a;
    // Comparing addresses proves that the text is shared; equal copies would pass a comparison of
    // the strings.
    EXPECT_EQ(&copy.str(), &a.str());
    EXPECT_EQ(a, SourceName("Unit2.form"));
    EXPECT_FALSE(a == SourceName("Unit3.form"));
    // A default-made name still has a text to return a reference to.
    EXPECT_EQ(SourceName().str(), "");
}

}  // namespace
}  // namespace platform
