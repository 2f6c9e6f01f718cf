/*
 * Runs read_form_text on small texts and compares the resulting tree, the positions in it and the
 * errors with values worked out by hand. Tables hold most of the cases: spellings with their
 * values, malformed texts with the place of the fault, and texts just over a limit. The malformed
 * texts serve two tests, the second of which checks that recording spans changes no error. Lines
 * and columns count from 1 and columns count characters, whereas spans are byte offsets into the
 * text. The last test takes its texts and expected messages from data files and also writes the
 * tree as a stream.
 */
#include "description/text_reader.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "description/limits.h"
#include "description/stream_writer.h"
#include "support/bad_forms.h"
#include "support/expect_form_error.h"
#include "support/tree_builders.h"

namespace platform {
namespace {

using Kind = FormError::Kind;
using namespace test;

// The value of P in a form holding only that property.
Value value_of(const std::string& value_text)
{
    const Node form = read_form_text("object Form1: TForm1\n  P = " + value_text + "\nend\n", "t");
    EXPECT_EQ(form.properties.size(), 1u);
    // EXPECT_EQ does not end the function, so an empty property list must be caught before it is
    // indexed.
    return form.properties.empty() ? Value{} : form.properties[0].value;
}

struct Spelling {
    const char* text;
    Value value;
};

// An integer takes the narrowest type that holds it: 127 is Int8, 128 Int16, 32768 Int32, and
// -2147483649, one below the lowest Int32, Int64. A suffix picks another type: s for Single, d for
// Date, c for Currency. Currency is kept as a whole number of ten-thousandths, so 12.5c is 12.5 *
// 10000 = 125000, and 922337203685477.5807c is exactly the highest Int64.
TEST(FormTextReader, ReadsEachSpellingAsItsType)
{
    // The expected value of the last row: an item with nothing in it, then one with order 3 and
    // the property W.
    CollectionItem ordered;
    ordered.order = integer(ValueType::Int8, 3);
    ordered.properties.push_back({"W", integer(ValueType::Int8, 1), {}});
    Value collection = make(ValueType::Collection);
    collection.items() = {CollectionItem{}, ordered};

    // One character above 127 makes the whole string wide, including the parts before it: #127
    // stays a String, #128 does not. Character codes are UTF-16 units, so #55357#56832, the pair
    // D83D DE00, equals the four-byte UTF-8 spelling of U+1F600. 0.1s and 0.1d expect the value
    // rounded to float and double, since the long double nearest to 0.1 differs from both.
    const Spelling spellings[] = {
        {"0", integer(ValueType::Int8, 0)},
        {"127", integer(ValueType::Int8, 127)},
        {"-128", integer(ValueType::Int8, -128)},
        {"128", integer(ValueType::Int16, 128)},
        {"-129", integer(ValueType::Int16, -129)},
        {"32768", integer(ValueType::Int32, 32768)},
        {"-2147483649", integer(ValueType::Int64, -2147483649LL)},
        {"9223372036854775807", integer(ValueType::Int64, INT64_MAX)},
        {"-9223372036854775808", integer(ValueType::Int64, INT64_MIN)},
        {"1.5", real(ValueType::Extended, 1.5L)},
        {"-0.5", real(ValueType::Extended, -0.5L)},
        {"1e3", real(ValueType::Extended, 1000.0L)},
        {"2.5E-2", real(ValueType::Extended, 0.025L)},
        {"1.5s", real(ValueType::Single, 1.5L)},
        {"0.1s", real(ValueType::Single, 0.1f)},
        {"2.5d", real(ValueType::Date, 2.5L)},
        {"0.1d", real(ValueType::Date, 0.1)},
        {"3s", real(ValueType::Single, 3.0L)},
        {"12.5c", integer(ValueType::Currency, 125000)},
        {"5c", integer(ValueType::Currency, 50000)},
        {"-0.0001c", integer(ValueType::Currency, -1)},
        {"922337203685477.5807c", integer(ValueType::Currency, INT64_MAX)},
        {"-922337203685477.5808c", integer(ValueType::Currency, INT64_MIN)},
        {"'abc'", bytes(ValueType::String, "abc")},
        {"''", bytes(ValueType::String, "")},
        {"'It''s'", bytes(ValueType::String, "It's")},
        {"''''", bytes(ValueType::String, "'")},
        {"#65#66", bytes(ValueType::String, "AB")},
        {"'a'#13#10'b'", bytes(ValueType::String, "a\r\nb")},
        {"#0", bytes(ValueType::String, std::string(1, '\0'))},
        {"#127", bytes(ValueType::String, "\x7f")},
        {"'a' + 'b'", bytes(ValueType::String, "ab")},
        {"'a' +\n    #66 +\n    'c'", bytes(ValueType::String, "aBc")},
        {"'\xc3\xa9'", wide(u"\u00e9")},
        {"#233", wide(u"\u00e9")},
        {"#128", wide(u"\u0080")},
        {"'x' + '\xe6\xa8\x99'", wide(u"x\u6a19")},
        {"'\xf0\x9f\x98\x80'", wide(u"\U0001F600")},
        {"#55357#56832", wide(u"\U0001F600")},
        {"#65535", wide(u"\uffff")},
        // ASCII before and after the first wider character, in one run and across joins.
        {"'ab\xc3\xa9"
         "cd'",
         wide(u"ab\u00e9cd")},
        {"'a''b'#233'c'", wide(u"a'b\u00e9c")},
        {"'\xc3\xa9' + 'x' + #66", wide(u"\u00e9xB")},
        {"'a\tb'", bytes(ValueType::String, "a\tb")},
        {"False", make(ValueType::False)},
        {"true", make(ValueType::True)},
        {"NIL", make(ValueType::Nil)},
        {"clRed", bytes(ValueType::Ident, "clRed")},
        {"Shades.Standard.clRed", bytes(ValueType::Ident, "Shades.Standard.clRed")},
        {"item", bytes(ValueType::Ident, "item")},
        {"[]", set({})},
        {"[fsBold, fsItalic]", set({"fsBold", "fsItalic"})},
        {"[ a,b ]", set({"a", "b"})},
        {"()", list({})},
        {"(1 'x' ())",
         list({integer(ValueType::Int8, 1), bytes(ValueType::String, "x"), list({})})},
        {"{}", bytes(ValueType::Binary, "")},
        {"{0a FF}", bytes(ValueType::Binary, "\x0a\xff")},
        {"{\n    0A1B\n    2c\n  }", bytes(ValueType::Binary, "\x0a\x1b\x2c")},
        {"<>", make(ValueType::Collection)},
        {"<item end item [3] W = 1 end>", collection},
    };
    for (const Spelling& s : spellings) {
        SCOPED_TRACE(s.text);
        // An error is recorded against its own row, so the remaining rows still run.
        try {
            EXPECT_EQ(value_of(s.text), s.value);
        } catch (const FormError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST(FormTextReader, StringTypeFollowsLengthAndCharacters)
{
    // 255 bytes is the longest String; one more makes it a LongString.
    EXPECT_EQ(value_of("'" + std::string(255, 'x') + "'").type, ValueType::String);
    EXPECT_EQ(value_of("'" + std::string(256, 'x') + "'").type, ValueType::LongString);
    // The type is chosen after the pieces are joined: 200 + 56 is 256, although each piece alone
    // would be a String.
    EXPECT_EQ(value_of("'" + std::string(200, 'x') + "' + '" + std::string(56, 'x') + "'").type,
              ValueType::LongString);
    // A wider character decides the type before length does.
    EXPECT_EQ(value_of("'" + std::string(300, 'x') + "\xc3\xa9'").type, ValueType::WideString);
}

TEST(FormTextReader, ReadsComponentsWithTheirHeaders)
{
    const Node form = read_form_text(
        "inherited Form2: TForm2\n"
        "  object Panel1: TPanel [2]\n"
        "    inline Frame1: TFrame1 [-1]\n"
        "    end\n"
        "  end\n"
        "  object TLabel\n"
        "  end\n"
        "end\n",
        "Unit2.form");
    // The keyword of the header sets these flags: "inherited" the first, "inline" the second,
    // "object" neither.
    EXPECT_TRUE(form.inherited);
    EXPECT_FALSE(form.is_inline);
    EXPECT_EQ(form.name, "Form2");
    EXPECT_EQ(form.class_name, "TForm2");
    ASSERT_EQ(form.children.size(), 2u);
    const Node& panel = form.children[0];
    EXPECT_FALSE(panel.inherited);
    EXPECT_EQ(panel.child_position, 2);
    ASSERT_EQ(panel.children.size(), 1u);
    EXPECT_TRUE(panel.children[0].is_inline);
    EXPECT_EQ(panel.children[0].child_position, -1);
    // With no colon, the single word is the class and the name stays empty.
    EXPECT_EQ(form.children[1].name, "");
    EXPECT_EQ(form.children[1].class_name, "TLabel");
}

TEST(FormTextReader, KeywordsIgnoreCaseAndNameAPropertyBeforeEquals)
{
    // What follows a word decides its role: "end = 1" is a property, while an "end" with no equals
    // sign closes the component. Likewise "Object = 2" is a property and "Object Button1" opens a
    // child. Property names keep the spelling of the text.
    const Node form = read_form_text(
        "OBJECT Form1: TForm1\n"
        "  end = 1\n"
        "  Object = 2\n"
        "  Items = <\n"
        "    ITEM\n"
        "      item = 3\n"
        "      end = 4\n"
        "    End\n"
        "  >\n"
        "  Object Button1: TButton\n"
        "  END\n"
        "End\n",
        "t");
    ASSERT_EQ(form.properties.size(), 3u);
    EXPECT_EQ(form.properties[0].name, "end");
    EXPECT_EQ(form.properties[1].name, "Object");
    const Value& items = form.properties[2].value;
    // If "item = 3" had started a new item, there would be two here instead of one with two
    // properties.
    ASSERT_EQ(items.items().size(), 1u);
    ASSERT_EQ(items.items()[0].properties.size(), 2u);
    EXPECT_EQ(items.items()[0].properties[0].name, "item");
    EXPECT_EQ(items.items()[0].properties[1].name, "end");
    ASSERT_EQ(form.children.size(), 1u);
}

TEST(FormTextReader, LocatesEachPartAtItsFirstCharacter)
{
    const Node form = read_form_text(
        "\xef\xbb\xbfobject Form1: TForm1\r\n"
        "  Caption = '\xc3\xa9\xc3\xa9' + 'x'\r\n"
        "  Items = <\r\n"
        "    item\r\n"
        "      W = 1\r\n"
        "    end>\r\n"
        "  object B: TButton\r\n"
        "  end\r\n"
        "end\r\n",
        "Unit1.form");
    auto at = [](int line, int column) { return Position(TextPosition{line, column}); };
    EXPECT_EQ(form.source, SourceName("Unit1.form"));
    EXPECT_EQ(form.position, at(1, 1));
    EXPECT_EQ(form.properties[0].position, at(2, 3));
    // A string joined from several pieces is located at its first one.
    EXPECT_EQ(form.properties[0].value.position, at(2, 13));
    EXPECT_EQ(form.properties[1].value.position, at(3, 11));
    EXPECT_EQ(form.properties[1].value.items()[0].position, at(4, 5));
    EXPECT_EQ(form.properties[1].value.items()[0].properties[0].value.position, at(5, 11));
    EXPECT_EQ(form.children[0].position, at(7, 3));

    // Columns count characters: the 'x' after two two-byte characters is at column 14
    // (byte 16).
    expect_form_error(
        [] { read_form_text("object F: T\n  P = '\xc3\xa9\xc3\xa9' + x\nend\n", "t"); },
        {.location = SourceLocation{"t", 2, 14}});
}

// A malformed text, the kind of error it must give and the place that error must name.
struct BadText {
    const char* name;
    std::string text;
    Kind kind;
    int line;
    int column;
};

// Each header is on a line of its own, so the component at depth n starts at line n, column 1.
std::string nested_objects(std::size_t depth)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += "object P: TPanel\n";
    }
    for (std::size_t i = 0; i < depth; ++i) {
        text += "end\n";
    }
    return text;
}

std::string nested_lists(std::size_t depth)
{
    return "object F: T\n  P = " + std::string(depth, '(') + std::string(depth, ')') + "\nend\n";
}

// Exactly the limit must pass. The table of bad texts holds the same two shapes one level deeper,
// so together they pin the limit from both sides.
TEST(FormTextReader, AcceptsNestingUpToTheLimit)
{
    EXPECT_NO_THROW(read_form_text(nested_objects(max_component_depth), "t"));
    EXPECT_NO_THROW(read_form_text(nested_lists(max_value_depth), "t"));
}

std::vector<BadText> bad_texts()
{
    const std::string head = "object Form1: TForm1\n";
    // Line breaks do not end a construct, so a fault shows at the next token: "object Form1:"
    // takes Left from the following line as its class and fails at the "=" in 2:8. Something
    // opened and not closed is reported either at its opening character, as strings and "{AB" are,
    // or at the end of the text, as lists are. In "{AB" followed by "end", the e is a valid hex
    // digit, so the fault is the n at 3:2. 922337203685477.5808c is refused only without a minus,
    // being one above the highest Int64.
    return {
        {"empty", "", Kind::Syntax, 1, 1},
        {"no component keyword", "form Form1: TForm1\nend\n", Kind::Syntax, 1, 1},
        {"no class name", "object Form1:\n  Left = 1\nend\n", Kind::Syntax, 2, 8},
        {"child position not an integer", "object F: T [x]\nend\n", Kind::Syntax, 1, 14},
        {"child position a real", "object F: T [1.5]\nend\n", Kind::Syntax, 1, 14},
        {"child position not closed", "object F: T [1\nend\n", Kind::Syntax, 2, 1},
        {"missing '='", head + "  Caption\n  Left = 1\nend\n", Kind::Syntax, 3, 3},
        {"missing value", head + "  Left =\nend\n", Kind::Syntax, 3, 1},
        {"unterminated string", head + "  Caption = 'Form1\nend\n", Kind::Syntax, 2, 13},
        {"string at end of file", head + "  Caption = 'Form1", Kind::Syntax, 2, 13},
        {"'#' without a code", head + "  Caption = 'a'#x\nend\n", Kind::Syntax, 2, 16},
        {"'#' at end of file", head + "  Caption = #", Kind::Syntax, 2, 13},
        {"character code above 65535", head + "  Caption = #65536\nend\n", Kind::ValueOutOfRange, 2,
         13},
        {"'+' without a string", head + "  Caption = 'a' + 5\nend\n", Kind::Syntax, 2, 19},
        {"integer beyond Int64", head + "  Left = 9223372036854775808\nend\n",
         Kind::ValueOutOfRange, 2, 10},
        {"real beyond Extended", head + "  Scale = 1e99999\nend\n", Kind::ValueOutOfRange, 2, 11},
        {"real beyond Single", head + "  Scale = 1e39s\nend\n", Kind::ValueOutOfRange, 2, 11},
        {"Currency with five decimals", head + "  Price = 1.23456c\nend\n", Kind::ValueOutOfRange,
         2, 11},
        {"Currency beyond its range", head + "  Price = 922337203685477.5808c\nend\n",
         Kind::ValueOutOfRange, 2, 11},
        {"Currency with an exponent", head + "  Price = 1e5c\nend\n", Kind::Syntax, 2, 11},
        {"letters after a number", head + "  Left = 12px\nend\n", Kind::Syntax, 2, 12},
        {"unexpected character", head + "  Left = 1;\nend\n", Kind::Syntax, 2, 11},
        {"non-ASCII outside a string",
         head + "  L\xc3\xa9"
                "ft = 1\nend\n",
         Kind::Syntax, 2, 4},
        {"invalid UTF-8 in a string", head + "  Caption = 'a\xff'\nend\n", Kind::InvalidEncoding, 2,
         15},
        {"overlong UTF-8", head + "  Caption = '\xc0\xaf'\nend\n", Kind::InvalidEncoding, 2, 14},
        {"UTF-8 encoded surrogate", head + "  Caption = '\xed\xa0\x80'\nend\n",
         Kind::InvalidEncoding, 2, 14},
        {"UTF-8 cut short", head + "  Caption = '\xe6\xa8'\nend\n", Kind::InvalidEncoding, 2, 14},
        {"invalid UTF-8 outside a string", head + "  \xff\nend\n", Kind::InvalidEncoding, 2, 3},
        {"missing end", head + "  object Button1: TButton\n  end\n", Kind::Syntax, 4, 1},
        {"missing end of a child", head + "  object Button1: TButton\n", Kind::Syntax, 3, 1},
        {"property after children", head + "  object B: TButton\n  end\n  Left = 1\nend\n",
         Kind::Syntax, 4, 3},
        {"text after the root", head + "end\nobject Form2: TForm2\nend\n", Kind::Syntax, 3, 1},
        {"symbol in the body", head + "  = 1\nend\n", Kind::Syntax, 2, 3},
        {"set without comma", head + "  S = [a b]\nend\n", Kind::Syntax, 2, 10},
        {"set ending in a comma", head + "  S = [a,]\nend\n", Kind::Syntax, 2, 10},
        {"number in a set", head + "  S = [1]\nend\n", Kind::Syntax, 2, 8},
        {"list not closed", head + "  L = (1 2\n", Kind::Syntax, 3, 1},
        {"symbol in a list", head + "  L = (=)\nend\n", Kind::Syntax, 2, 8},
        {"odd hex digit", head + "  D = {ABC}\nend\n", Kind::Syntax, 2, 11},
        {"not a hex digit", head + "  D = {AB XY}\nend\n", Kind::Syntax, 2, 11},
        {"binary not closed", head + "  D = {AB\n", Kind::Syntax, 2, 7},
        {"binary followed by end", head + "  D = {AB\nend\n", Kind::Syntax, 3, 2},
        {"collection without item", head + "  C = <x>\nend\n", Kind::Syntax, 2, 8},
        {"collection item without end", head + "  C = <item W = 1\n", Kind::Syntax, 3, 1},
        {"collection not closed", head + "  C = <item end\nend\n", Kind::Syntax, 3, 1},
        {"item order not an integer", head + "  C = <item [a] end>\nend\n", Kind::Syntax, 2, 14},
        {"components nested too deep", nested_objects(max_component_depth + 1),
         Kind::NestingTooDeep, static_cast<int>(max_component_depth) + 1, 1},
        {"lists nested too deep", nested_lists(max_value_depth + 1), Kind::NestingTooDeep, 2,
         7 + static_cast<int>(max_value_depth)},
    };
}

TEST(FormTextReader, RejectsMalformedTextWhereTheFaultIs)
{
    for (const BadText& bad : bad_texts()) {
        SCOPED_TRACE(bad.name);
        // Both the kind and the place are compared, so a text refused for another reason, or one
        // token too late, fails the row.
        expect_form_error(
            [&] { read_form_text(bad.text, "bad.form"); },
            {.kind = bad.kind, .location = SourceLocation{"bad.form", bad.line, bad.column}});
    }
}

TEST(FormTextReader, RecordsWhereEachPartIsWithTheSameTreeAndErrors)
{
    // The spacing is uneven on purpose, so a span that took in a neighbouring blank, or left one
    // out inside a value, would differ from the expected text.
    const std::string text =
        "\xef\xbb\xbfobject  Form1 :TForm1\n"
        "  Caption = 'a' +\n    #13'b'  Left=3\n"
        "  Style = [ x, y ]\n"
        "  Lines = ('one'\n  2)\n"
        "  Data = { 0A 1B }\n"
        "  Items = < item W = 1 end >\n"
        "  inline Inner [2] end\n"
        "  object Button1: TButton end\n"
        "END\n";
    ComponentSpans spans;
    const Node form = read_form_text(text, "t", spans);
    // Recording spans must not change the tree that is read.
    EXPECT_EQ(form, read_form_text(text, "t"));
    // Cuts a span out of the original text. The offsets therefore include the three bytes of the
    // byte order mark, unlike the columns of a position.
    auto at = [&text](TextSpan span) { return text.substr(span.begin, span.end - span.begin); };

    EXPECT_EQ(at(spans.keyword), "object");
    EXPECT_EQ(at(spans.name), "Form1");
    EXPECT_EQ(at(spans.header), "object  Form1 :TForm1");
    EXPECT_EQ(at(spans.end), "END");
    // A value's span runs from its first character to its last, closing bracket included, and
    // keeps the line breaks, joins and blanks between them as written.
    const std::pair<const char*, const char*> properties[] = {
        {"Caption", "'a' +\n    #13'b'"}, {"Left", "3"},         {"Style", "[ x, y ]"},
        {"Lines", "('one'\n  2)"},        {"Data", "{ 0A 1B }"}, {"Items", "< item W = 1 end >"},
    };
    ASSERT_EQ(spans.properties.size(), std::size(properties));
    for (std::size_t i = 0; i < spans.properties.size(); ++i) {
        EXPECT_EQ(at(spans.properties[i].name), properties[i].first);
        EXPECT_EQ(at(spans.properties[i].value), properties[i].second);
    }
    ASSERT_EQ(spans.children.size(), 2u);
    const ComponentSpans& inner = spans.children[0];
    // The header ends after the child position if there is one, otherwise after the class name.
    EXPECT_EQ(at(inner.header), "inline Inner [2]");
    EXPECT_EQ(inner.name.begin, inner.name.end);  // no name: the class comes first
    // The empty span still has a place: where the class begins, which is where a name would stand.
    EXPECT_EQ(inner.name.begin, text.find("Inner"));
    EXPECT_EQ(at(inner.end), "end");
    EXPECT_EQ(at(spans.children[1].name), "Button1");
    EXPECT_EQ(at(spans.children[1].header), "object Button1: TButton");

    for (const BadText& bad : bad_texts()) {
        SCOPED_TRACE(bad.name);
        // Receives the spans of a text that is refused; its contents are not looked at.
        ComponentSpans ignored;
        const std::optional<FormError> without =
            thrown_form_error([&] { read_form_text(bad.text, "bad.form"); });
        const std::optional<FormError> with =
            thrown_form_error([&] { read_form_text(bad.text, "bad.form", ignored); });
        // Both calls must have thrown before the two optionals are dereferenced below.
        ASSERT_TRUE(without && with);
        EXPECT_STREQ(with->what(), without->what());
    }
}

// A root with `count` components under it, one a line from line 2, which makes count + 1.
std::string components(std::size_t count)
{
    std::string text = "object F: T\n";
    for (std::size_t i = 0; i < count; ++i) {
        // A nameless component of class T, opened and closed on one line.
        text += "  object T end\n";
    }
    return text + "end\n";
}

// A property P whose value is `open`, `count` times `entry`, then `close`.
std::string repeated(const char* open, std::size_t count, const std::string& entry,
                     const char* close)
{
    std::string text = "object F: T\n  P = ";
    text += open;
    // The entries can number over a hundred million, so the space is taken once instead of being
    // regrown while they are appended.
    text.reserve(text.size() + count * entry.size() + 16);
    for (std::size_t i = 0; i < count; ++i) {
        text += entry;
    }
    return text + close + "\nend\n";
}

// A text that is over one limit, with the place and the detail that the error must give.
struct OverLimit {
    const char* name;
    std::function<std::string()> make;  // made one at a time: some are hundreds of megabytes
    int line;
    int column;
    const char* detail;
};

TEST(FormTextReader, RefusesWhatIsOverALimitNamingIt)
{
    const int entries_at = 8;  // the column after "  P = ("
    const OverLimit cases[] = {
        {"text", [] { return std::string(max_description_size + 1, ' '); }, 1, 1,
         "text of 268435457 bytes is larger than the 268435456 bytes a description may have"},
        {"components", [] { return components(max_component_count); },
         static_cast<int>(max_component_count) + 1, 3,
         "more than 65536 components in one description"},
        {"list", [] { return repeated("(", max_list_length + 1, "1 ", ")"); }, 2,
         entries_at + 2 * static_cast<int>(max_list_length), "more than 65536 values in one list"},
        {"set", [] { return repeated("[", max_list_length + 1, "a,", "a]"); }, 2,
         entries_at + 2 * static_cast<int>(max_list_length), "more than 65536 elements in one set"},
        {"collection", [] { return repeated("<", max_list_length + 1, "item end ", ">"); }, 2,
         entries_at + 9 * static_cast<int>(max_list_length),
         "more than 65536 items in one collection"},
        // Two bytes a character once one is not ASCII.
        {"wide string", [] { return repeated("'\xc3\xa9", max_value_size / 2, "x", "'"); }, 2, 7,
         "string of 134217730 bytes is longer than the 134217728 bytes a value may hold"},
        {"identifier", [] { return repeated("", max_value_size + 1, "x", ""); }, 2, 7,
         "identifier of 134217729 bytes is longer than the 134217728 bytes a value may hold"},
    };
    for (const OverLimit& over : cases) {
        SCOPED_TRACE(over.name);
        // The text is built inside the call, so it is freed before the next row makes its own.
        expect_form_error([&] { read_form_text(over.make(), "big.form"); },
                          {.kind = Kind::LimitExceeded,
                           .location = SourceLocation{"big.form", over.line, over.column},
                           .detail = over.detail});
    }
}

TEST(FormTextReader, AcceptsCountsUpToTheLimit)
{
    // The root counts as a component too, which leaves room for one child fewer than the limit.
    EXPECT_EQ(read_form_text(components(max_component_count - 1), "t").children.size(),
              max_component_count - 1);
    EXPECT_EQ(read_form_text(repeated("(", max_list_length, "1 ", ")"), "t")
                  .properties[0]
                  .value.list()
                  .size(),
              max_list_length);
}

TEST(FormTextReader, ErrorNamesTheComponentAndProperty)
{
    // The code 99999 is above 65535 and is refused as soon as it is read, before the missing ends
    // can matter. The error names the innermost component, Label1, not the form around it.
    expect_form_error(
        [] {
            read_form_text("object Form1: TForm1\n  object Label1: TLabel\n    Caption = #99999\n",
                           "t");
        },
        {.component = "Label1", .property = "Caption"});
}

// Converting a bad text to a stream as formconv does must give exactly the expected message.
class BadTextFixture : public ::testing::TestWithParam<std::string> {};

// The parameter is the file's name without directory or extension; it leads to both the text and
// the message expected for it.
TEST_P(BadTextFixture, GivesItsExpectedMessage)
{
    // The same relative path opens the file and is the source name given to the reader, so
    // messages do not depend on where the data directory is.
    const std::string relative = "bad/" + GetParam() + ".form";
    const std::string expected = test::expected_message(GetParam());
    // A missing expectation is reported by name here, as the comparison below would only show two
    // differing messages.
    EXPECT_FALSE(expected.empty()) << "no bad/" << GetParam() << ".expected";
    // Reading and writing are in one call, so a text that parses but is refused when it is written
    // as a stream is covered as well.
    expect_form_error(
        [&] { write_form_stream(read_form_text(test::read_data_file(relative), relative)); },
        {.message = expected});
}

// Makes one test for each name that bad_fixtures gives for ".form", so the cases are not listed
// here.
INSTANTIATE_TEST_SUITE_P(Golden, BadTextFixture, ::testing::ValuesIn(test::bad_fixtures(".form")),
                         test::fixture_test_name);

}  // namespace
}  // namespace platform
