/*
 * Tests write_form_stream mainly by round trips: a tree is written to bytes, read_form_stream
 * reads them back, and the two trees, and often a second writing, must agree. Trees come from
 * fixture files or are built by hand on form(), whose fixed names let tests work out byte offsets
 * and quote whole error messages. A second group spoils such a tree in one way and expects a
 * FormError instead of a stream. The nesting tests build trees one level past a limit, so the
 * refusal is tested right at its edge.
 */
#include "description/stream_writer.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "description/limits.h"
#include "description/stream_reader.h"
#include "description/text_reader.h"
#include "description/text_writer.h"
#include "support/bad_forms.h"
#include "support/expect_form_error.h"
#include "support/stream_bytes.h"
#include "support/tree_builders.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = FormError::Kind;
using namespace test;

// Builds the root the tests share. Its names matter: child_at below counts the bytes of "TForm1"
// and "Form1", and the expected messages quote 'Form1', so renaming either breaks both.
Node form(std::vector<Property> properties = {})
{
    Node node;
    node.class_name = "TForm1";
    node.name = "Form1";
    node.properties = std::move(properties);
    return node;
}

// Adds the type of a value and of the values nested in it to seen, descending through list entries
// and the properties of collection items. An item's order value is not visited, so an integer type
// used only there would not count as seen. list() and items() are called whatever the type is, so
// both must accept values that hold neither.
void collect_types(const Value& value, std::set<ValueType>& seen)
{
    seen.insert(value.type);
    for (const Value& item : value.list()) {
        collect_types(item, seen);
    }
    for (const CollectionItem& item : value.items()) {
        for (const Property& p : item.properties) {
            collect_types(p.value, seen);
        }
    }
}

// Applies the value overload to each property of the node, then recurses into the children, adding
// to the same set.
void collect_types(const Node& node, std::set<ValueType>& seen)
{
    for (const Property& p : node.properties) {
        collect_types(p.value, seen);
    }
    for (const Node& child : node.children) {
        collect_types(child, seen);
    }
}

// Compares bytes and not trees, so a tag or prefix written in another form that reads back as the
// same tree still fails.
TEST(FormStreamWriter, WritesAStreamBackByteForByte)
{
    const Bytes original = test::every_tag_stream();
    EXPECT_EQ(write_form_stream(read_form_stream(original, "every_tag")), original);
}

// text -> tree -> stream -> tree -> text, on a form that uses every kind of value the text
// form has.
TEST(FormStreamWriter, TextFormSurvivesTheTripThroughAStream)
{
    const std::string original = test::read_data_file("every_value_kind.form");
    const Node from_text = read_form_text(original, "every_value_kind.form");

    // Guards the fixture itself: the round trip proves nothing about a type the file does not use.
    // The loop runs from 1 to Int64, so a type numbered after Int64 is not demanded until the
    // bound is moved.
    std::set<ValueType> seen;
    collect_types(from_text, seen);
    for (int t = 1; t <= static_cast<int>(ValueType::Int64); ++t) {
        SCOPED_TRACE(value_type_name(static_cast<ValueType>(t)));
        EXPECT_TRUE(seen.count(static_cast<ValueType>(t))) << "the fixture does not use it";
    }

    const Bytes stream = write_form_stream(from_text);
    const Node from_stream = read_form_stream(stream, "every_value_kind.bin");
    // The tree from text carries line and column positions that a stream cannot supply, so this
    // equality holds only while comparing nodes leaves locations out.
    EXPECT_EQ(from_stream, from_text);
    EXPECT_EQ(write_form_text(from_stream), original);
    EXPECT_EQ(write_form_stream(from_stream), stream);
}

// Distinctions only the stream carries survive a stream round trip.
TEST(FormStreamWriter, KeepsWhatOnlyTheStreamCanTellApart)
{
    Value nan = make(ValueType::Extended);
    // Negative zero, despite the variable's name. Since -0.0 == 0.0, an ordinary comparison cannot
    // notice a lost sign, which is why signbit is checked separately below.
    nan.real = -0.0L;
    Value wide = make(ValueType::WideString);
    wide.wide() = u"ascii only";
    Value lone_surrogate = make(ValueType::WideString);
    lone_surrogate.wide() = std::u16string(1, u'\xd800');
    // Several of these would change type if they went through text: 1 reads as Int8 and not Int32,
    // "short" as String and not LongString, "ascii only" as String and not WideString, and the
    // identifier True as the value True. The byte strings that are not valid UTF-8 and the lone
    // surrogate must also pass unaltered.
    Node tree = form({
        {"Small", integer(ValueType::Int32, 1), {}},
        {"Wide64", integer(ValueType::Int64, -1), {}},
        {"Utf8", bytes(ValueType::Utf8String, "caf\xc3\xa9"), {}},
        {"BadUtf8", bytes(ValueType::Utf8String, "\xff\xfe"), {}},
        {"HighBytes", bytes(ValueType::String, "\xa4\x40"), {}},
        {"ShortLong", bytes(ValueType::LongString, "short"), {}},
        {"AsciiWide", wide, {}},
        {"Lone", lone_surrogate, {}},
        {"NegativeZero", nan, {}},
        {"IdentTrue", bytes(ValueType::Ident, "True"), {}},
    });
    const Bytes stream = write_form_stream(tree);
    const Node back = read_form_stream(stream, "test");
    EXPECT_EQ(back, tree);
    // Index 8 is NegativeZero; inserting a property before it means changing this number.
    EXPECT_TRUE(std::signbit(back.properties[8].value.real));
    EXPECT_EQ(write_form_stream(back), stream);
}

// The position is a tagged integer after the prefix byte 0xf2, low byte first. 5 fits in one byte
// under tag 0x02; -129 is just below the Int8 range, so it takes tag 0x03 and bytes 7f ff; 70000
// is 0x11170, so it takes tag 0x04 and bytes 70 11 01 00.
TEST(FormStreamWriter, WritesTheChildPositionWithTheSmallestIntegerTag)
{
    struct Case {
        std::int64_t position;
        Bytes prefix;
    };
    const Case cases[] = {
        {5, {0xf2, 0x02, 0x05}},
        {-129, {0xf2, 0x03, 0x7f, 0xff}},
        {70000, {0xf2, 0x04, 0x70, 0x11, 0x01, 0x00}},
        {INT64_MIN, {0xf2, 0x13, 0, 0, 0, 0, 0, 0, 0, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Node tree = form();
        tree.child_position = c.position;
        const Bytes stream = write_form_stream(tree);
        // Stops the test before the slice below could run past the end of a short stream. The
        // root's prefix starts at offset 4.
        ASSERT_GE(stream.size(), 4 + c.prefix.size());
        EXPECT_EQ(Bytes(stream.begin() + 4, stream.begin() + 4 + c.prefix.size()), c.prefix);
        EXPECT_EQ(read_form_stream(stream, "test"), tree);
    }
}

// A child's class name is the first thing after its parent's last property or sibling, so
// an empty one would end the child list and a long one would read as a prefix.
TEST(FormStreamWriter, PrefixesClassNamesTheReaderWouldMistake)
{
    struct Case {
        const char* name;
        std::string class_name;
        bool prefixed;
    };
    // The first byte of an unprefixed class name is its length. 239 is 0xef, the last length below
    // 0xf0, while 240 is 0xf0 and looks like a prefix. 255 is the longest name a short string
    // holds.
    const Case cases[] = {
        {"ordinary", "TButton", false},
        {"empty", "", true},
        {"239 bytes", std::string(239, 'T'), false},
        {"240 bytes", std::string(240, 'T'), true},
        {"255 bytes", std::string(255, 'T'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node child;
        child.class_name = c.class_name;
        child.name = "Child";
        Node tree = form();
        tree.children.push_back(child);
        const Bytes stream = write_form_stream(tree);
        // Each name takes a length byte plus its characters, so TForm1 is 7 bytes and Form1 is 6;
        // with the 4 leading bytes and the end marker the child starts at offset 18.
        const std::size_t child_at = 4 + 7 + 6 + 1;  // after TForm1, Form1, end of properties
        // For the 240-byte name the length byte is itself 0xf0, so there this check passes with or
        // without a prefix, and reading the stream back is what tells them apart.
        EXPECT_EQ(stream.at(child_at) == 0xf0, c.prefixed);
        EXPECT_EQ(read_form_stream(stream, "test"), tree);
    }
}

// One way to make a good tree unwritable: spoil is applied to a fresh form() and the writer must
// then fail with this kind and message.
struct BadTree {
    const char* name;
    std::function<void(Node&)> spoil;
    Kind kind;
    std::string message;  // in full: the tree has no locations, so no prefix
};

std::vector<BadTree> bad_trees()
{
    // Makes a spoil function that adds the value as property Left. The inner lambda captures a
    // copy because it runs long after this call's parameter is gone.
    auto property = [](Value value) {
        return [value](Node& node) { node.properties.push_back({"Left", value, {}}); };
    };
    Value order_not_integer = make(ValueType::Collection);
    order_not_integer.items().emplace_back();
    order_not_integer.items()[0].order = bytes(ValueType::String, "1");
    Value empty_element = make(ValueType::Set);
    empty_element.elements() = {"fsBold", ""};
    Value too_big = make(ValueType::Single);
    // Beyond the largest float, about 3.4e38, but finite as a long double, so the tree can hold it
    // and only the narrowing to Single fails.
    too_big.real = 1e39L;
    // Starts with one list and wraps it max_value_depth times, which gives one level more than the
    // limit: 65 lists for a limit of 64.
    Value deep = make(ValueType::List);
    for (std::size_t i = 0; i < max_value_depth; ++i) {
        Value outer = make(ValueType::List);
        outer.list().push_back(std::move(deep));
        deep = std::move(outer);
    }

    // The integer rows sit one step outside their type: 128 for Int8, -32769 for Int16, 2147483648
    // for Int32. The string row does the same with 256 bytes.
    return {
        {"Int8 out of range", property(integer(ValueType::Int8, 128)), Kind::ValueOutOfRange,
         "Int8 value 128 in property 'Left' of 'Form1' is out of range (-128..127)"},
        {"Int16 out of range", property(integer(ValueType::Int16, -32769)), Kind::ValueOutOfRange,
         "Int16 value -32769 in property 'Left' of 'Form1' is out of range (-32768..32767)"},
        {"Int32 out of range", property(integer(ValueType::Int32, 1LL << 31)),
         Kind::ValueOutOfRange,
         "Int32 value 2147483648 in property 'Left' of 'Form1' is out of range "
         "(-2147483648..2147483647)"},
        {"String longer than 255 bytes", property(bytes(ValueType::String, std::string(256, 'x'))),
         Kind::ValueOutOfRange,
         "String of 256 bytes in property 'Left' of 'Form1' is longer than the 255 bytes a "
         "short string holds"},
        {"class name longer than 255 bytes",
         [](Node& node) { node.class_name = std::string(300, 'T'); }, Kind::ValueOutOfRange,
         "class name of 300 bytes in 'Form1' is longer than the 255 bytes a short string holds"},
        {"Single out of range", property(too_big), Kind::ValueOutOfRange,
         "Single value in property 'Left' of 'Form1' is out of the type's range"},
        {"empty property name",
         [](Node& node) {
             node.properties.push_back({"", {}, {}});
         },
         Kind::NotRepresentable,
         "a property of 'Form1' has an empty name, which would end the property list"},
        {"empty set element", property(empty_element), Kind::NotRepresentable,
         "a set in property 'Left' of 'Form1' has an empty element, which would end the set"},
        {"end-of-list value", property(make(ValueType::EndOfList)), Kind::NotRepresentable,
         "an end-of-list value in property 'Left' of 'Form1' cannot be written as a value"},
        {"unknown type", property(make(static_cast<ValueType>(99))), Kind::NotRepresentable,
         "value of unknown type 99 in property 'Left' of 'Form1'"},
        {"order not an integer", property(order_not_integer), Kind::WrongValueType,
         "order of a collection item in property 'Left' of 'Form1' must be an integer, found "
         "String"},
        {"lists nested too deep", property(deep), Kind::NestingTooDeep,
         "lists and collections nested deeper than 64 levels in property 'Left' of 'Form1'"},
    };
}

TEST(FormStreamWriter, RefusesTreesTheLayoutCannotHold)
{
    for (const BadTree& bad : bad_trees()) {
        SCOPED_TRACE(bad.name);
        Node tree = form();
        bad.spoil(tree);
        expect_form_error([&] { write_form_stream(tree); },
                          {.kind = bad.kind, .message = bad.message});
    }
}

TEST(FormStreamWriter, ErrorIsLocatedWhereTheValueCameFrom)
{
    Node tree = read_form_text("object Form1: TForm1\n  Left = 5\nend\n", "Unit1.form");
    // Only the number changes; type and position stay. 1000 would fit Int16, but the writer keeps
    // the type it is given and refuses the value.
    tree.properties[0].value.integer = 1000;  // still typed Int8
    expect_form_error([&] { write_form_stream(tree); },
                      {.location = SourceLocation{"Unit1.form", 2, 10},
                       .message = "Unit1.form:2:10: Int8 value 1000 in property 'Left' of "
                                  "'Form1' is out of range (-128..127)",
                       .component = "Form1",
                       .property = "Left"});
}

// form() is one level and each pass adds a parent, so the tree ends one level over the limit. Its
// only child is then exactly at the limit and must be written without error, which pins the limit
// from both sides.
TEST(FormStreamWriter, RefusesComponentsNestedTooDeep)
{
    Node tree = form();
    for (std::size_t i = 0; i < max_component_depth; ++i) {
        Node parent = form();
        parent.children.push_back(std::move(tree));
        tree = std::move(parent);
    }
    expect_form_error([&] { write_form_stream(tree); }, {.kind = Kind::NestingTooDeep});
    EXPECT_NO_THROW(write_form_stream(std::move(tree.children[0])));
}

}  // namespace
}  // namespace platform
