/*
 * Builds form streams byte by byte, reads them with read_form_stream and checks the resulting tree
 * of nodes, properties and values, or the error's kind, offset and text. Small builders make
 * streams nested or repeated to a chosen size, so that the limits are tried both at the last
 * accepted value and one beyond it. Tables of bad streams give the exact offset at which reading
 * must stop. The last tests take bad streams from data files and compare the whole message with
 * the expected text kept beside them.
 */
#include "description/stream_reader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "description/limits.h"
#include "description/text_writer.h"
#include "support/bad_forms.h"
#include "support/expect_form_error.h"
#include "support/stream_bytes.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = FormError::Kind;
using test::expect_form_error;
using test::StreamBytes;

// A position can hold other kinds than a stream offset; std::get throws std::bad_variant_access
// for those, which fails the test.
std::size_t offset_of(const Position& position)
{
    return std::get<StreamOffset>(position).offset;
}

// Returns the first property of that name, as a reference into `node`, so the node must outlive
// the result.
const Property& property(const Node& node, const std::string& name)
{
    for (const Property& p : node.properties) {
        if (p.name == name) {
            return p;
        }
    }
    ADD_FAILURE() << "no property " << name;
    // A missing property is recorded as a failure but the test goes on, so the reference returned
    // must stay valid after the call; hence the static.
    static const Property none;
    return none;
}

TEST(FormStreamReader, ReadsEveryTagAsLaidOut)
{
    const Node form = read_form_stream(test::every_tag_stream(), "every_tag");
    EXPECT_EQ(form.class_name, "TFormX");
    EXPECT_EQ(form.name, "FormX");
    EXPECT_TRUE(form.inherited);
    EXPECT_FALSE(form.is_inline);
    EXPECT_EQ(form.child_position, 5);

    // The trace names the property, since a failure inside the lambda would otherwise show the
    // same line for all of them.
    auto expect_integer = [&](const char* name, ValueType type, std::int64_t n) {
        SCOPED_TRACE(name);
        const Value& v = property(form, name).value;
        EXPECT_EQ(v.type, type);
        EXPECT_EQ(v.integer, n);
    };
    expect_integer("I8", ValueType::Int8, -5);
    expect_integer("I16", ValueType::Int16, -32768);
    expect_integer("I32", ValueType::Int32, 5);
    expect_integer("I64", ValueType::Int64, -1);
    // Currency is kept as the stored integer, which counts ten-thousandths: 123456 stands for
    // 12.3456.
    expect_integer("Cur", ValueType::Currency, 123456);

    auto expect_real = [&](const char* name, ValueType type, long double x) {
        SCOPED_TRACE(name);
        const Value& v = property(form, name).value;
        EXPECT_EQ(v.type, type);
        EXPECT_EQ(v.real, x);
    };
    // 1.5 and 2.5 are exact in binary at single, double and extended precision, so comparing for
    // equality is sound here.
    expect_real("Ext", ValueType::Extended, 1.5L);
    expect_real("Sgl", ValueType::Single, 1.5L);
    expect_real("Date", ValueType::Date, 2.5L);

    auto expect_bytes = [&](const char* name, ValueType type, const std::string& bytes) {
        SCOPED_TRACE(name);
        const Value& v = property(form, name).value;
        EXPECT_EQ(v.type, type);
        EXPECT_EQ(v.bytes, bytes);
    };
    expect_bytes("Str", ValueType::String, "abc");
    expect_bytes("Id", ValueType::Ident, "clRed");
    // The length is given because the first byte is zero; built from the literal alone, the string
    // would be empty.
    expect_bytes("Bin", ValueType::Binary, std::string("\x00\xff\x7f", 3));
    expect_bytes("Long", ValueType::LongString, "long");
    expect_bytes("U8", ValueType::Utf8String, "\xc3\xa9");

    EXPECT_EQ(property(form, "F").value.type, ValueType::False);
    EXPECT_EQ(property(form, "T").value.type, ValueType::True);
    EXPECT_EQ(property(form, "N").value.type, ValueType::Nil);
    EXPECT_EQ(property(form, "Wide").value.wide(), u"h\u6a19");
    EXPECT_EQ(property(form, "Set").value.elements(),
              (std::vector<std::string>{"fsBold", "fsItalic"}));

    const Value& list = property(form, "List").value;
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(list.list().size(), 3u);
    EXPECT_EQ(list.list()[0].integer, 1);
    EXPECT_EQ(list.list()[1].bytes, "x");
    EXPECT_EQ(list.list()[2].type, ValueType::List);
    EXPECT_TRUE(list.list()[2].list().empty());

    const Value& collection = property(form, "Coll").value;
    ASSERT_EQ(collection.items().size(), 2u);
    // Dereferencing an empty optional is undefined, so the test has to stop here if the order is
    // missing.
    ASSERT_TRUE(collection.items()[0].order.has_value());
    EXPECT_EQ(collection.items()[0].order->type, ValueType::Int8);
    EXPECT_EQ(collection.items()[0].order->integer, 1);
    ASSERT_EQ(collection.items()[0].properties.size(), 1u);
    EXPECT_EQ(collection.items()[0].properties[0].name, "W");
    EXPECT_EQ(collection.items()[0].properties[0].value.integer, 40);
    EXPECT_FALSE(collection.items()[1].order.has_value());
    EXPECT_TRUE(collection.items()[1].properties.empty());

    ASSERT_EQ(form.children.size(), 3u);
    EXPECT_TRUE(form.children[0].is_inline);
    EXPECT_FALSE(form.children[0].inherited);
    EXPECT_EQ(form.children[0].name, "F1");
    // 256 does not fit in one byte, so this position is stored as a wider integer than a small one
    // needs.
    EXPECT_EQ(form.children[1].child_position, 256);
    EXPECT_EQ(form.children[1].class_name, "TPanel");
    EXPECT_EQ(form.children[2].class_name, "TLabel");
    EXPECT_EQ(form.children[2].name, "");
    // A position that the stream does not give stays empty rather than becoming 0, which would be
    // a valid position.
    EXPECT_FALSE(form.children[2].child_position.has_value());
}

TEST(FormStreamReader, LocatesEachPartAtItsFirstByte)
{
    // A short string takes one length byte and its text, so "TForm1" fills offsets 4 to 10 and
    // "Form1" 11 to 16. A value's position is that of its tag, not of its data.
    StreamBytes s;
    s.signature().str("TForm1").str("Form1");     // component at 4
    s.str("Left").u8({0x03, 0x18, 0x01});         // property at 17, its value at 22
    // 0x0e opens the collection and 0x01 its item; the first zero ends the item's properties, the
    // second the collection. The zero on the next line, at 35, ends the form's properties, so the
    // child starts at 36.
    s.str("Items").u8({0x0e, 0x01, 0x00, 0x00});  // value at 31, item at 32
    s.u8({0x00});
    s.str("TButton").str("B").u8({0x00, 0x00});  // child at 36
    s.u8({0x00});
    const Node form = read_form_stream(s.bytes, "resource TFORM1");

    EXPECT_EQ(form.source, SourceName("resource TFORM1"));
    EXPECT_EQ(offset_of(form.position), 4u);
    EXPECT_EQ(offset_of(form.properties[0].position), 17u);
    EXPECT_EQ(offset_of(form.properties[0].value.position), 22u);
    EXPECT_EQ(offset_of(form.properties[1].value.position), 31u);
    EXPECT_EQ(offset_of(form.properties[1].value.items()[0].position), 32u);
    EXPECT_EQ(offset_of(form.children[0].position), 36u);
}

TEST(FormStreamReader, HasSignatureLooksAtTheFirstFourBytesOnly)
{
    EXPECT_TRUE(has_form_stream_signature(Bytes{'T', 'P', 'F', '0'}));
    // What follows the signature is not judged, so even a stream that cannot be read as a form
    // passes this check.
    EXPECT_TRUE(has_form_stream_signature(Bytes{'T', 'P', 'F', '0', 0xff}));
    EXPECT_FALSE(has_form_stream_signature(Bytes{'T', 'P', 'F'}));
    EXPECT_FALSE(has_form_stream_signature(Bytes{'o', 'b', 'j', 'e', 'c', 't'}));
    EXPECT_FALSE(has_form_stream_signature(Bytes{}));
}

// `depth` components, each the only child of the one before.
Bytes nested_components(std::size_t depth)
{
    StreamBytes s;
    s.signature();
    // One level takes 10 bytes: 7 for the class name, 2 for the name and a zero that ends the
    // properties. The next component then stands in the child list of this one, and the second
    // loop closes those lists from the inside out.
    for (std::size_t i = 0; i < depth; ++i) {
        s.str("TPanel").str("P").u8({0x00});
    }
    for (std::size_t i = 0; i < depth; ++i) {
        s.u8({0x00});
    }
    return s.bytes;
}

// A property holding `depth` lists, each the only item of the one before.
Bytes nested_lists(std::size_t depth)
{
    StreamBytes s;
    s.form_with_property("P");
    for (std::size_t i = 0; i < depth; ++i) {
        s.u8({0x01});
    }
    for (std::size_t i = 0; i < depth; ++i) {
        s.u8({0x00});
    }
    // After the lists have been closed, these zeros end the root's properties and its children.
    s.u8({0x00, 0x00});
    return s.bytes;
}

TEST(FormStreamReader, AcceptsNestingUpToTheLimit)
{
    // The root counts as a level of component depth and the outermost list as a level of value
    // depth, so both streams are exactly at the limit.
    EXPECT_NO_THROW(read_form_stream(nested_components(max_component_depth), "deep"));
    EXPECT_NO_THROW(read_form_stream(nested_lists(max_value_depth), "deep"));
}

// `offset` counts from the start of the stream, signature included.
struct BadStream {
    const char* name;
    Bytes bytes;
    Kind kind;
    std::size_t offset;
};

// Builds the bad streams from a common beginning, a form with one property "P" whose value is
// still to come. A value that ends too early is left unclosed, so that the data really ends there;
// where the value itself is at fault, the rest of the form is usually closed, so that nothing else
// is wrong with it.
std::vector<BadStream> bad_streams()
{
    const Bytes form_prefix = StreamBytes().form_with_property("P").bytes;  // 4 + 7 + 6 + 2
    // The tag of the bad value goes here, at offset 19, and most expected offsets below are
    // counted from it.
    const std::size_t value_at = form_prefix.size();
    auto with_value = [&](std::initializer_list<std::uint8_t> value) {
        StreamBytes s;
        s.bytes = form_prefix;
        s.u8(value);
        return s;
    };
    // The two zeros end the form's properties and its children.
    auto closed = [](StreamBytes s) { return s.u8({0x00, 0x00}).bytes; };
    const Bytes empty_form = StreamBytes().signature().str("TForm1").str("Form1").u8({0, 0}).bytes;
    const std::size_t form_end = empty_form.size();

    Bytes trailing = empty_form;
    trailing.push_back('x');
    Bytes deep_components = nested_components(max_component_depth + 1);
    Bytes deep_lists = nested_lists(max_value_depth + 1);

    // A collection whose single item holds a list nested to the limit: the collection
    // counts as a level too.
    StreamBytes mixed;
    // The first list starts 4 bytes after the collection's tag, behind the item's tag and the two
    // bytes of the name "Q". With the collection as level 1, the last of the lists is one level
    // too deep, at value_at + 4 + max_value_depth - 1. Reading stops there, so nothing needs
    // closing.
    mixed.form_with_property("P").u8({0x0e, 0x01}).str("Q");
    for (std::size_t i = 0; i < max_value_depth; ++i) {
        mixed.u8({0x01});
    }

    // Truncated is expected where the data ends: an Int32 tag with two of its four bytes ends at
    // value_at + 3. LengthPastEnd is expected at the length itself, right after the tag for
    // strings and binaries. A wrong or unknown tag is expected at that tag: with an order of 02 01
    // after the collection's 0e, the tag that should open the item is at value_at + 3. The
    // WideString with a count of 2 has only 3 bytes, one and a half characters.
    return {
        {"empty stream", {}, Kind::BadSignature, 0},
        {"text form", StreamBytes().raw("object Form1: TForm1").bytes, Kind::BadSignature, 0},
        {"signature cut short", {'T', 'P', 'F'}, Kind::BadSignature, 0},
        {"signature only", {'T', 'P', 'F', '0'}, Kind::Truncated, 4},
        {"class name past end", StreamBytes().signature().u8({10}).raw("TF").bytes,
         Kind::LengthPastEnd, 4},
        {"component name missing", StreamBytes().signature().str("TForm1").bytes, Kind::Truncated,
         11},
        {"property list not closed", StreamBytes().signature().str("TForm1").str("Form1").bytes,
         Kind::Truncated, 17},
        {"child list not closed", Bytes(empty_form.begin(), empty_form.end() - 1), Kind::Truncated,
         form_end - 1},
        {"property name past end",
         StreamBytes().signature().str("TForm1").str("Form1").u8({4}).raw("Le").bytes,
         Kind::LengthPastEnd, 17},
        {"value tag missing", form_prefix, Kind::Truncated, value_at},
        {"unknown value tag 0x7f", closed(with_value({0x7f})), Kind::UnknownValueTag, value_at},
        {"value tag one past the last", closed(with_value({0x15})), Kind::UnknownValueTag,
         value_at},
        {"end-of-list tag as a value", closed(with_value({0x00})), Kind::UnknownValueTag, value_at},
        {"Int32 cut short", with_value({0x04, 0x01, 0x02}).bytes, Kind::Truncated, value_at + 3},
        {"Int64 cut short", with_value({0x13, 1, 2, 3, 4, 5, 6, 7}).bytes, Kind::Truncated,
         value_at + 8},
        {"Extended cut short", with_value({0x05, 1, 2, 3, 4, 5, 6, 7, 8, 9}).bytes, Kind::Truncated,
         value_at + 10},
        {"Single cut short", with_value({0x0f, 1}).bytes, Kind::Truncated, value_at + 2},
        {"String past end", with_value({0x06, 5, 'a', 'b'}).bytes, Kind::LengthPastEnd,
         value_at + 1},
        {"Ident past end", with_value({0x07, 3, 'c'}).bytes, Kind::LengthPastEnd, value_at + 1},
        {"LongString length 4000000000", closed(with_value({0x0c, 0x00, 0x28, 0x6b, 0xee, 'a'})),
         Kind::LengthPastEnd, value_at + 1},
        {"LongString length cut short", with_value({0x0c, 0x01, 0x00}).bytes, Kind::Truncated,
         value_at + 3},
        {"Utf8String past end", closed(with_value({0x14, 0x09, 0, 0, 0, 'a'})), Kind::LengthPastEnd,
         value_at + 1},
        {"Binary past end", closed(with_value({0x0a, 0xff, 0xff, 0xff, 0xff})), Kind::LengthPastEnd,
         value_at + 1},
        {"WideString count doubled wraps", closed(with_value({0x12, 0x00, 0x00, 0x00, 0x80})),
         Kind::LengthPastEnd, value_at + 1},
        {"WideString with an odd byte", with_value({0x12, 0x02, 0, 0, 0, 'a', 0, 'b'}).bytes,
         Kind::LengthPastEnd, value_at + 1},
        {"Set not closed", with_value({0x0b, 0x03, 'a', 'b', 'c'}).bytes, Kind::Truncated,
         value_at + 5},
        {"Set element past end", with_value({0x0b, 0x09, 'a'}).bytes, Kind::LengthPastEnd,
         value_at + 1},
        {"List not closed", with_value({0x01, 0x02, 0x05}).bytes, Kind::Truncated, value_at + 3},
        {"Collection not closed", with_value({0x0e, 0x01, 0x00}).bytes, Kind::Truncated,
         value_at + 3},
        {"collection item without list tag", closed(with_value({0x0e, 0x06, 0x00, 0x00})),
         Kind::WrongValueType, value_at + 1},
        {"collection item order without list tag",
         closed(with_value({0x0e, 0x02, 0x01, 0x02, 0x00})), Kind::WrongValueType, value_at + 3},
        {"collection item properties not closed", with_value({0x0e, 0x01}).bytes, Kind::Truncated,
         value_at + 2},
        {"child position not an integer",
         StreamBytes().signature().u8({0xf2, 0x06, 0x01, 'x'}).str("T").str("N").u8({0, 0}).bytes,
         Kind::WrongValueType, 5},
        {"child position cut short", StreamBytes().signature().u8({0xf2, 0x03, 0x01}).bytes,
         Kind::Truncated, 7},
        {"unknown component flag", StreamBytes().signature().u8({0xf8}).str("T").bytes,
         Kind::UnknownFlags, 4},
        {"trailing byte", trailing, Kind::TrailingBytes, form_end},
        {"components nested too deep", deep_components, Kind::NestingTooDeep,
         4 + max_component_depth * 10},
        {"lists nested too deep", deep_lists, Kind::NestingTooDeep, value_at + max_value_depth},
        {"collection and lists nested too deep", mixed.bytes, Kind::NestingTooDeep,
         value_at + 2 + 2 + max_value_depth - 1},
    };
}

TEST(FormStreamReader, RejectsMalformedStreamsAtTheBadByte)
{
    for (const BadStream& bad : bad_streams()) {
        SCOPED_TRACE(bad.name);
        expect_form_error([&] { read_form_stream(bad.bytes, "bad.bin"); },
                          {.kind = bad.kind, .location = StreamLocation{"bad.bin", bad.offset}});
    }
}

// `count` nameless components under the root, which makes count + 1 in all.
Bytes components(std::size_t count)
{
    StreamBytes s;
    // The root takes 18 bytes up to and including the zero that ends its properties. A child takes
    // 5: two for the class "T", then an empty name, an empty property list and an empty child
    // list.
    s.signature().str("TForm1").str("Form1").u8({0x00});
    for (std::size_t i = 0; i < count; ++i) {
        s.str("T").u8({0x00, 0x00, 0x00});
    }
    s.u8({0x00});
    return s.bytes;
}

// A property whose value opens with `head` and then holds `count` entries of `entry`.
Bytes repeated(std::initializer_list<std::uint8_t> head, std::size_t count,
               std::initializer_list<std::uint8_t> entry)
{
    StreamBytes s;
    s.form_with_property("P").u8(head);
    for (std::size_t i = 0; i < count; ++i) {
        s.u8(entry);
    }
    // These end the repeated value, the form's properties and its children, in that order.
    s.u8({0x00, 0x00, 0x00});
    return s.bytes;
}

// `offset` is where the first part over the limit begins, or the length field when a single length
// is too large.
struct OverLimit {
    const char* name;
    std::function<Bytes()> make;  // made one at a time: some are hundreds of megabytes
    std::size_t offset;
    const char* detail;
};

TEST(FormStreamReader, RefusesWhatIsOverALimitNamingIt)
{
    const std::size_t value_at = StreamBytes().form_with_property("P").size();
    const std::size_t entries_at = value_at + 1;
    // The payload is really there, so the length agrees with the bytes that follow and only the
    // limit can be the reason for refusing it.
    auto binary_of = [](std::size_t size) {
        Bytes bytes = StreamBytes().form_with_property("P").u8({0x0a}).u32(size).bytes;
        bytes.resize(bytes.size() + size);
        bytes.insert(bytes.end(), {0x00, 0x00, 0x00});
        return bytes;
    };
    // The oversized stream is all zeros and so has no signature either; expecting LimitExceeded
    // means its size is checked first. The root counts as a component, so max_component_count
    // children make one too many, and the last child is the one reported. List entries are one
    // byte, a tag without data, while set elements and collection items are two, hence the factor
    // 2 in their offsets.
    const OverLimit cases[] = {
        {"stream", [] { return Bytes(max_description_size + 1); }, 0,
         "stream of 268435457 bytes is larger than the 268435456 bytes a description may have"},
        {"components", [] { return components(max_component_count); },
         11 + 6 + 1 + (max_component_count - 1) * 5,
         "more than 65536 components in one description"},
        {"list", [] { return repeated({0x01}, max_list_length + 1, {0x08}); },
         entries_at + max_list_length, "more than 65536 values in one list"},
        {"set",
         [] {
             return repeated({0x0b}, max_list_length + 1, {0x01, 'a'});
         },
         entries_at + 2 * max_list_length, "more than 65536 elements in one set"},
        {"collection",
         [] {
             return repeated({0x0e}, max_list_length + 1, {0x01, 0x00});
         },
         entries_at + 2 * max_list_length, "more than 65536 items in one collection"},
        {"binary", [&] { return binary_of(max_value_size + 1); }, value_at + 1,
         "binary of 134217729 bytes is longer than the 134217728 bytes a value may hold"},
    };
    for (const OverLimit& over : cases) {
        SCOPED_TRACE(over.name);
        // The stream is made inside the call, as a temporary, so a large one is freed before the
        // next is built.
        expect_form_error([&] { read_form_stream(over.make(), "big.bin"); },
                          {.kind = Kind::LimitExceeded,
                           .location = StreamLocation{"big.bin", over.offset},
                           .detail = over.detail});
    }
}

TEST(FormStreamReader, AcceptsCountsUpToTheLimit)
{
    // With the root this makes exactly max_component_count components.
    EXPECT_EQ(read_form_stream(components(max_component_count - 1), "t").children.size(),
              max_component_count - 1);
    EXPECT_EQ(read_form_stream(repeated({0x01}, max_list_length, {0x08}), "t")
                  .properties[0]
                  .value.list()
                  .size(),
              max_list_length);
}

// A file without the signature never gets this far in formconv, so the message is pinned
// here rather than by a fixture.
TEST(FormStreamReader, BadSignatureMessageShowsTheBytesFound)
{
    // At most four bytes are shown, so the 03 of the first case does not appear. A stream shorter
    // than the signature also gives its total size, and an empty one has a wording of its own.
    const std::pair<Bytes, const char*> cases[] = {
        {{'M', 'Z', 0x90, 0x00, 0x03},
         "resource TFORM3: offset 0x0: expected signature 'TPF0', "
         "found 4d 5a 90 00"},
        {{'T', 'P'},
         "resource TFORM3: offset 0x0: expected signature 'TPF0', found 54 50 (2 "
         "bytes in all)"},
        {{}, "resource TFORM3: offset 0x0: expected signature 'TPF0', found an empty stream"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message);
        expect_form_error([&] { read_form_stream(bytes, "resource TFORM3"); },
                          {.message = message});
    }
}

TEST(FormStreamReader, ErrorNamesTheComponentAndProperty)
{
    StreamBytes s;
    // The unknown tag belongs to "Width" inside an item of the collection "Items"; the error names
    // the innermost property, and the form as the component, since an item is not one.
    s.form_with_property("Items").u8({0x0e, 0x01}).str("Width").u8({0x7f});
    expect_form_error([&] { read_form_stream(s.bytes, "bad.bin"); },
                      {.component = "Form1", .property = "Width"});
}

// Converting a bad stream to text as formconv does must give exactly the expected message.
class BadStreamFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(BadStreamFixture, GivesItsExpectedMessage)
{
    // The relative path finds the file and is also the source name given to the reader, so
    // messages do not depend on where the data folder lies.
    const std::string relative = "bad/" + GetParam() + ".bin";
    const std::string bytes = test::read_data_file(relative);
    const Bytes stream(bytes.begin(), bytes.end());
    ASSERT_TRUE(has_form_stream_signature(stream)) << "formconv would read it as text";
    const std::string expected = test::expected_message(GetParam());
    EXPECT_FALSE(expected.empty()) << "no bad/" << GetParam() << ".expected";
    // Reading and writing are both inside the checked call, so an error raised by either step is
    // compared with the expected text.
    expect_form_error([&] { write_form_text(read_form_stream(stream, relative)); },
                      {.message = expected});
}

// The names come from the fixture list when the tests are registered, so a listed fixture becomes
// a test without a change here.
INSTANTIATE_TEST_SUITE_P(Golden, BadStreamFixture, ::testing::ValuesIn(test::bad_fixtures(".bin")),
                         test::fixture_test_name);

}  // namespace
}  // namespace platform
