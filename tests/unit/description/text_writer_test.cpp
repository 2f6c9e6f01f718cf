/*
 * Builds description trees in code or reads them from text, prints them with write_form_text or
 * write_property_text, and compares the outcome with exact expected text, with the tree that
 * read_form_text gives back, or with an expected FormError. Most trees start from form_with, whose
 * fixed names reappear in the expected texts and messages. Values that survive a round trip,
 * values that come back as another type and trees that are refused have separate tests, so a
 * change to the writer's rules may mean moving a value from one table to another.
 */
#include "description/text_writer.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "description/limits.h"
#include "description/text_reader.h"
#include "support/bad_forms.h"
#include "support/expect_form_error.h"
#include "support/tree_builders.h"

namespace platform {
namespace {

using Kind = FormError::Kind;
using namespace test;

// Properties are named P0, P1 and so on in the order of `values`, and the expected texts below
// rely on that numbering. An empty vector gives a bare root named Form1 of class TForm1.
Node form_with(std::vector<Value> values)
{
    Node node;
    node.class_name = "TForm1";
    node.name = "Form1";
    for (std::size_t i = 0; i < values.size(); ++i) {
        node.properties.push_back({"P" + std::to_string(i), std::move(values[i]), {}});
    }
    return node;
}

TEST(FormTextWriter, PrintsParsedCanonicalTextUnchanged)
{
    // The data file must already be in the writer's own layout, since the comparison is byte for
    // byte and a difference in spacing alone would fail it.
    for (const char* name : {"every_value_kind.form"}) {
        SCOPED_TRACE(name);
        const std::string text = test::read_data_file(name);
        EXPECT_EQ(write_form_text(read_form_text(text, name)), text);
    }
}

TEST(FormTextWriter, PrintsTheLayoutOfEachKindOfValue)
{
    CollectionItem item;
    // The order is printed in brackets after `item`. The default CollectionItem added below has no
    // order and no properties, so it prints as a bare `item` and `end`.
    item.order = integer(ValueType::Int8, 1);
    item.properties.push_back({"Width", integer(ValueType::Int8, 40), {}});
    Value collection = make(ValueType::Collection);
    collection.items() = {item, CollectionItem{}};
    Value list = make(ValueType::List);
    // The inner empty list pins a special case: it prints as `()` on one line, while a list with
    // elements puts each one on its own line between the brackets.
    list.list() = {bytes(ValueType::String, "one"), make(ValueType::List)};
    Value set = make(ValueType::Set);
    set.elements() = {"fsBold", "fsItalic"};
    // The numbers show how a type stays readable from text alone. Extended 280 gets a decimal
    // part, 280.0, so it is not taken for an integer. Currency holds ten-thousandths, so -5 prints
    // as -0.0005 with the suffix c. In the last string the quote is doubled inside the quotes,
    // while CR and LF leave them as #13#10.
    Node node = form_with({collection, list, bytes(ValueType::Binary, "\x0a\xff"), set,
                           real(ValueType::Extended, 280), integer(ValueType::Currency, -5),
                           bytes(ValueType::String, "It's\r\n")});
    node.inherited = true;
    node.child_position = 3;
    // The child is left without a name, so its header is `object TLabel`, with no name and no
    // colon before the class.
    Node child;
    child.class_name = "TLabel";
    node.children.push_back(child);

    EXPECT_EQ(write_form_text(node),
              "inherited Form1: TForm1 [3]\n"
              "  P0 = <\n"
              "    item [1]\n"
              "      Width = 40\n"
              "    end\n"
              "    item\n"
              "    end\n"
              "  >\n"
              "  P1 = (\n"
              "    'one'\n"
              "    ()\n"
              "  )\n"
              "  P2 = {\n"
              "    0AFF\n"
              "  }\n"
              "  P3 = [fsBold, fsItalic]\n"
              "  P4 = 280.0\n"
              "  P5 = -0.0005c\n"
              "  P6 = 'It''s'#13#10\n"
              "  object TLabel\n"
              "  end\n"
              "end\n");
}

TEST(FormTextWriter, WrapsLongStringsIntoSegments)
{
    // 150 characters split into segments of 62, 62 and 26. A wrapped string starts on the line
    // below `P0 =`, and each segment but the last ends in a plus sign.
    const std::string long_text(150, 'x');
    const std::string text = write_form_text(form_with({bytes(ValueType::LongString, long_text)}));
    EXPECT_EQ(text,
              "object Form1: TForm1\n"
              "  P0 =\n"
              "    '" +
                  std::string(62, 'x') +
                  "' +\n"
                  "    '" +
                  std::string(62, 'x') +
                  "' +\n"
                  "    '" +
                  std::string(26, 'x') +
                  "'\n"
                  "end\n");
}

// Every tree the text form can express reads back as itself.
TEST(FormTextWriter, PrintsOnePropertyAsTheTreeWriterDoesAtItsIndent)
{
    // The three properties take different shapes: one that fits on a line, one of 100 characters
    // that is wrapped into segments, and a list spread over several lines.
    const Property short_one{"Caption", bytes(ValueType::String, "It's"), {}};
    const Property long_one{"Hint", bytes(ValueType::String, std::string(100, 'x')), {}};
    const Property listed{
        "Lines", list({bytes(ValueType::String, "one"), integer(ValueType::Int8, 2)}), {}};
    Node node = form_with({});
    node.properties = {short_one, long_one, listed};
    Node outer = form_with({});
    outer.children = {node};
    // In the tree, the child's properties are indented by four.
    const std::string tree_text = write_form_text(outer);
    for (const Property& property : node.properties) {
        SCOPED_TRACE(property.name);
        // The indent of 4 applies to the lines after the first. The first line comes without it
        // and the last without a newline, so a caller can put the text in place of an existing
        // property.
        const std::string one = write_property_text(property, 4);
        EXPECT_FALSE(one.starts_with(" "));
        EXPECT_FALSE(one.ends_with("\n"));
        // The indent and newline added around `one` make the match cover whole lines. A property
        // of several lines is found only if its inner lines are indented just as in the tree.
        EXPECT_NE(tree_text.find("\n    " + one + "\n"), std::string::npos) << tree_text;
    }
    EXPECT_EQ(write_property_text(short_one, 4), "Caption = 'It''s'");
}

TEST(FormTextWriter, ParsingThePrintedTreeGivesItBack)
{
    std::u16string mixed;
    // Steps of 7 take code units 1, 8, 15 and so on up to 505, which samples control characters,
    // ASCII and letters beyond it without listing them all.
    for (char16_t c = 1; c < 0x200; c += 7) {
        mixed += c;
    }
    mixed += u"\U0001F600\u6a19\u7c64'\u00e9";
    // The low surrogate has to come before the high one. The other way round the two would form a
    // valid pair, and neither would be unpaired.
    mixed += std::u16string(1, u'\xdc00');  // unpaired low surrogate
    mixed += std::u16string(1, u'\xd800');  // unpaired high surrogate
    std::u16string long_wide;
    for (int i = 0; i < 70; ++i) {
        long_wide += u"\u00e9'\U0001F600";  // quotes and surrogate pairs across segment ends
    }
    std::string all_ascii;
    // Stops at 127 because a String with a higher byte reads back as a wide string, which the
    // mapping test below covers. Zero is included, so the text must carry a NUL too.
    for (int c = 0; c < 128; ++c) {
        all_ascii += static_cast<char>(c);
    }
    Value nested = make(ValueType::List);
    // Each round puts the list so far inside a new one, next to a string of 100 quotes, each of
    // which is doubled in print. This joins nesting with strings full of escapes.
    for (int i = 0; i < 3; ++i) {
        Value outer = make(ValueType::List);
        outer.list() = {nested, bytes(ValueType::String, std::string(100, '\''))};
        nested = std::move(outer);
    }

    // Each value has to be one whose type the text can give back. A plain integer reads back in a
    // small type if it fits, so each integer here is at the limit of its own type. The LongString
    // is 1301 bytes long, as a short one would return as a String, and the wide strings hold
    // characters outside ASCII for the same reason.
    const std::vector<Value> values = {
        integer(ValueType::Int8, -128),
        integer(ValueType::Int16, 32767),
        integer(ValueType::Int32, INT32_MIN),
        integer(ValueType::Int64, INT64_MIN),
        integer(ValueType::Currency, INT64_MIN),
        integer(ValueType::Currency, INT64_MAX),
        integer(ValueType::Currency, 0),
        real(ValueType::Extended, 0.1L),
        real(ValueType::Extended, 1.0L / 3),
        real(ValueType::Extended, std::numeric_limits<long double>::max()),
        real(ValueType::Extended, std::numeric_limits<long double>::min()),
        real(ValueType::Extended, std::numeric_limits<long double>::denorm_min()),
        real(ValueType::Extended, -1e20L),
        real(ValueType::Single, std::numeric_limits<float>::max()),
        real(ValueType::Single, std::numeric_limits<float>::denorm_min()),
        real(ValueType::Single, 1.0f / 3),
        real(ValueType::Date, std::numeric_limits<double>::denorm_min()),
        real(ValueType::Date, 45000.123456789),
        bytes(ValueType::String, all_ascii),
        bytes(ValueType::LongString, std::string(1000, 'a') + "'" + std::string(300, '\n')),
        wide(mixed),
        wide(long_wide),
        bytes(ValueType::Binary, std::string(65, '\x5a')),
        bytes(ValueType::Binary, std::string(32, '\0')),
        bytes(ValueType::Ident, "item"),
        nested,
    };
    Node tree = form_with(values);
    // A property may be named `end`, although an Ident value spelled that way is refused. The
    // reader has to tell this line from the one that closes the object.
    tree.properties.push_back({"end", integer(ValueType::Int8, 1), {}});
    // Dots are allowed in property names, whereas a dotted component name is refused in the table
    // of bad trees.
    tree.properties.push_back({"Font.Style.Bold", make(ValueType::True), {}});
    Node child;
    child.class_name = "TFrame1";
    child.is_inline = true;
    child.child_position = INT64_MIN;
    tree.children.push_back(child);

    const std::string text = write_form_text(tree);
    // A read error is caught here so that the failure shows the printed text next to the message.
    try {
        const Node back = read_form_text(text, "printed.form");
        // Must stop the test on a mismatch, because the loop below indexes both property vectors
        // with the same counter.
        ASSERT_EQ(back.properties.size(), tree.properties.size());
        // Comparing one property at a time names the one that differs. The comparison of whole
        // trees after the loop also takes in the child and the header.
        for (std::size_t i = 0; i < tree.properties.size(); ++i) {
            SCOPED_TRACE(tree.properties[i].name);
            EXPECT_EQ(back.properties[i], tree.properties[i]);
        }
        EXPECT_EQ(back, tree);
        EXPECT_EQ(write_form_text(back), text);
    } catch (const FormError& error) {
        ADD_FAILURE() << error.what() << "\n" << text;
    }
}

// What the text form cannot carry reads back as the documented other value.
TEST(FormTextWriter, MapsWhatTheTextCannotCarryAsDocumented)
{
    struct Case {
        const char* name;
        Value written;
        // Just the spelling of the value; the test adds the header, the property name and the
        // closing `end`.
        std::string text;
        Value read_back;
    };
    // Byte A4 prints as its decimal code, #164, and returns as the character U+00A4. The bytes EF
    // BF BD are U+FFFD in UTF-8, which stands in for malformed input: the cut-off sequence E6 A8
    // becomes one such character, and the `z` after it is kept.
    const Case cases[] = {
        {"Int32 holding a small value", integer(ValueType::Int32, 5), "5",
         integer(ValueType::Int8, 5)},
        {"short LongString", bytes(ValueType::LongString, "abc"), "'abc'",
         bytes(ValueType::String, "abc")},
        {"String with a byte above 127", bytes(ValueType::String, "\xa4\x40"), "#164'@'",
         wide(u"\u00a4@")},
        {"Utf8String", bytes(ValueType::Utf8String, "caf\xc3\xa9"), "'caf\xc3\xa9'",
         wide(u"caf\u00e9")},
        {"ASCII Utf8String", bytes(ValueType::Utf8String, "abc"), "'abc'",
         bytes(ValueType::String, "abc")},
        {"invalid Utf8String", bytes(ValueType::Utf8String, "a\xff"), "'a\xef\xbf\xbd'",
         wide(u"a\ufffd")},
        {"Utf8String with a sequence cut short", bytes(ValueType::Utf8String, "a\xe6\xa8z"),
         "'a\xef\xbf\xbdz'", wide(u"a\ufffdz")},
        {"ASCII WideString", wide(u"abc"), "'abc'", bytes(ValueType::String, "abc")},
        {"Ident spelled true", bytes(ValueType::Ident, "true"), "true", make(ValueType::True)},
        {"Single that is not a float", real(ValueType::Single, 0.1L), "0.1s",
         real(ValueType::Single, 0.1f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = write_form_text(form_with({c.written}));
        EXPECT_EQ(text, "object Form1: TForm1\n  P0 = " + c.text + "\nend\n");
        EXPECT_EQ(read_form_text(text, "t").properties.at(0).value, c.read_back);
    }
}

struct BadTree {
    const char* name;
    // Applied to a fresh bare Form1 tree, so that the fault it adds is the only one.
    std::function<void(Node&)> spoil;
    Kind kind;
    std::string message;  // in full: the tree has no locations, so no prefix
};

std::vector<BadTree> bad_trees()
{
    // Makes a spoiler that adds `v` as property Left, the name the messages quote. The value is
    // captured by copy because the spoiler outlives this call.
    auto value = [](Value v) {
        return [v](Node& node) { node.properties.push_back({"Left", v, {}}); };
    };
    Value empty_element = make(ValueType::Set);
    empty_element.elements() = {""};
    Value order = make(ValueType::Collection);
    order.items().emplace_back();
    // An item without an order is fine, so the order is set, but to a value that is not an
    // integer.
    order.items()[0].order = make(ValueType::Nil);
    Value deep = make(ValueType::List);
    // Starts from one list and wraps it max_value_depth times, which gives one level more than
    // allowed: 65 lists for the limit of 64 in the message.
    for (std::size_t i = 0; i < max_value_depth; ++i) {
        Value outer = make(ValueType::List);
        outer.list().push_back(std::move(deep));
        deep = std::move(outer);
    }
    return {
        {"infinite Extended",
         value(real(ValueType::Extended, std::numeric_limits<long double>::infinity())),
         Kind::NotRepresentable,
         "Extended value in property 'Left' of 'Form1' is not finite; the text form has no "
         "spelling for it"},
        {"NaN Single", value(real(ValueType::Single, std::nanl(""))), Kind::NotRepresentable,
         "Single value in property 'Left' of 'Form1' is not finite; the text form has no "
         "spelling for it"},
        {"property name with a space",
         [](Node& n) {
             n.properties.push_back({"Font Name", make(ValueType::Nil), {}});
         },
         Kind::NotRepresentable,
         "property name 'Font Name' of 'Form1' is not an identifier, which the text form needs"},
        {"dotted component name", [](Node& n) { n.name = "Form.1"; }, Kind::NotRepresentable,
         "component name 'Form.1' is not an identifier, which the text form needs"},
        {"empty class name", [](Node& n) { n.class_name.clear(); }, Kind::NotRepresentable,
         "class name '' of 'Form1' is not an identifier, which the text form needs"},
        {"identifier with a dash", value(bytes(ValueType::Ident, "cl-Red")), Kind::NotRepresentable,
         "identifier 'cl-Red' in property 'Left' of 'Form1' is not an identifier, which the "
         "text form needs"},
        {"identifier spelled end", value(bytes(ValueType::Ident, "End")), Kind::NotRepresentable,
         "identifier 'End' in property 'Left' of 'Form1' is a keyword of the text form"},
        {"empty set element", value(empty_element), Kind::NotRepresentable,
         "set element '' in property 'Left' of 'Form1' is not an identifier, which the text "
         "form needs"},
        {"inherited and inline",
         [](Node& n) {
             // Either flag alone can be written, as other tests show; only the pair is refused.
             n.inherited = true;
             n.is_inline = true;
         },
         Kind::NotRepresentable,
         "'Form1' is both inherited and inline; the text form has one keyword for either"},
        {"end-of-list value", value(make(ValueType::EndOfList)), Kind::NotRepresentable,
         "value of type end of list in property 'Left' of 'Form1' cannot be written as text"},
        {"order not an integer", value(order), Kind::WrongValueType,
         "order of a collection item in property 'Left' of 'Form1' must be an integer, found "
         "Nil"},
        {"lists nested too deep", value(deep), Kind::NestingTooDeep,
         "lists and collections nested deeper than 64 levels in property 'Left' of 'Form1'"},
    };
}

TEST(FormTextWriter, RefusesTreesTheTextCannotExpress)
{
    for (const BadTree& bad : bad_trees()) {
        SCOPED_TRACE(bad.name);
        Node tree = form_with({});
        bad.spoil(tree);
        expect_form_error([&] { write_form_text(tree); },
                          {.kind = bad.kind, .message = bad.message});
    }
}

}  // namespace
}  // namespace platform
