/*
 * Feeds ByteReader short byte arrays written out by hand and checks the decoded values, the cursor
 * and the errors. Reads run in sequence on one reader, so each expectation depends on how far the
 * reads before it moved the cursor. A refused read must leave the cursor where it was, which
 * several tests show by reading the same bytes again afterwards. The string passed to a read is
 * only a label for the error message, so plain successful reads pass "a".
 */
#include "description/byte_reader.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "support/expect_form_error.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = FormError::Kind;
using test::expect_form_error;

TEST(ByteReader, ReadsLittleEndianIntegersAndAdvances)
{
    // The 22 bytes are laid end to end in the order of the reads below, with no padding: 1 + 2 + 4
    // + 8 + 1 + 2 + 4. For example 0x80 0xff is the Int16 0xff80, which is -128, and the last four
    // bytes ff ff ff 00 give 0x00ffffff, a positive number because the zero is the high byte.
    const Bytes bytes = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xfe, 0xff, 0xff, 0xff,
                         0xff, 0xff, 0xff, 0x7f, 0xff, 0x80, 0xff, 0xff, 0xff, 0xff, 0x00};
    ByteReader in(bytes, "test");
    EXPECT_EQ(in.read_u8("a"), 0x01);
    EXPECT_EQ(in.read_u16("a"), 0x1234);
    EXPECT_EQ(in.read_u32("a"), 0x12345678u);
    EXPECT_EQ(in.read_i64("a"), 0x7ffffffffffffffe);
    EXPECT_EQ(in.read_i8("a"), -1);
    EXPECT_EQ(in.read_i16("a"), -128);
    EXPECT_EQ(in.read_i32("a"), 0x00ffffff);
    EXPECT_TRUE(in.empty());
    EXPECT_EQ(in.offset(), bytes.size());
}

TEST(ByteReader, ReadsNegativeIntegersOfEveryWidth)
{
    // Each integer has only its highest bit set, so its last byte is 0x80 and the rest are zero. A
    // read that lost the sign would give 128 instead of -128 for the first byte.
    const Bytes bytes = {0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80};
    ByteReader in(bytes, "test");
    EXPECT_EQ(in.read_i8("a"), -128);
    EXPECT_EQ(in.read_i16("a"), -32768);
    EXPECT_EQ(in.read_i32("a"), INT32_MIN);
    EXPECT_EQ(in.read_i64("a"), INT64_MIN);
}

TEST(ByteReader, ShortReadThrowsAtTheFirstMissingByteAndKeepsTheCursor)
{
    const Bytes bytes = {0xaa, 0x01, 0x02};
    ByteReader in(bytes, "resource TFORM2");
    in.read_u8("a");
    // The cursor is at 1 and two bytes are left, so the first byte that is missing is at offset 3.
    // That is the place reported, not offset 1 where the read began.
    expect_form_error([&] { in.read_u32("an Int32 value"); },
                      {.kind = Kind::Truncated,
                       .location = StreamLocation{"resource TFORM2", 3},
                       .message = "resource TFORM2: offset 0x3: unexpected end of stream in an "
                                  "Int32 value: 4 bytes needed, 2 left"});
    // The failed read took nothing, so a narrower read still gets 0x01 0x02.
    EXPECT_EQ(in.offset(), 1u);
    EXPECT_EQ(in.read_u16("a"), 0x0201);

    expect_form_error(
        [&] { in.peek_u8("the value tag"); },
        {.message =
             "resource TFORM2: offset 0x3: unexpected end of stream, expected the value tag"});
}

TEST(ByteReader, ReadBytesChecksTheWholeLengthFirst)
{
    const Bytes bytes = {1, 2, 3, 4};
    ByteReader in(bytes, "test");
    in.read_u8("a");
    // With the cursor at 1, adding SIZE_MAX would wrap to 0 and seem to fit, so the length has to
    // be compared with the bytes left.
    expect_form_error([&] { in.read_bytes(SIZE_MAX, "data"); }, {.kind = Kind::Truncated});
    // Four is the size of the whole array, but one byte is already consumed.
    expect_form_error([&] { in.read_bytes(4, "data"); }, {.kind = Kind::Truncated});
    const auto rest = in.read_bytes(3, "data");
    EXPECT_EQ(Bytes(rest.begin(), rest.end()), (Bytes{2, 3, 4}));
    // An empty read is allowed even with the cursor at the end.
    EXPECT_TRUE(in.read_bytes(0, "data").empty());
}

// The length byte itself is one of the bytes left, so a string may take every byte after it
// and not one more: the row one past the end is the boundary an off-by-one check lets through.
TEST(ByteReader, ShortStringLengthPastTheEndNamesTheLengthByte)
{
    struct Case {
        const char* name;
        Bytes bytes;       // after one byte read before the string
        const char* read;  // null: refused
        // Expected error detail, null in the rows that are read successfully.
        const char* detail;
    };
    const Case cases[] = {
        {"every byte after the length", {0x02, 'a', 'b'}, "ab", nullptr},
        {"empty, the length the last byte", {0x00}, "", nullptr},
        {"one past the end",
         {0x03, 'a', 'b'},
         nullptr,
         "class name length 3 exceeds the 2 bytes left"},
        {"one past the end, the length the last byte",
         {0x01},
         nullptr,
         "class name length 1 exceeds the 0 bytes left"},
        {"far past the end",
         {0x05, 'a', 'b'},
         nullptr,
         "class name length 5 exceeds the 2 bytes left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leading byte puts the string at offset 1, so an error that reported the start of the
        // stream would be told apart from one that names the length byte.
        Bytes bytes = {'x'};
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        ByteReader in(bytes, "test");
        in.read_u8("a");
        if (c.read) {
            EXPECT_EQ(in.read_short_string("class name"), c.read);
            EXPECT_TRUE(in.empty());
            continue;
        }
        expect_form_error([&] { in.read_short_string("class name"); },
                          {.kind = Kind::LengthPastEnd,
                           .location = StreamLocation{"test", 1},
                           .detail = c.detail});
        // The length had to be looked at to be refused, yet the cursor is back on it.
        EXPECT_EQ(in.offset(), 1u);
    }
}

// Counts whose byte size overflows 32 or 64 bits must still be refused, not wrapped.
TEST(ByteReader, CountIsCheckedWithoutMultiplying)
{
    struct Case {
        const char* name;
        std::uint32_t count;
        std::size_t element_size;
        // Bytes present after the four bytes of the count.
        std::size_t following;
        bool fits;
    };
    // A count fits if it is at most following / element_size, rounded down: 7 / 2 is 3, so three
    // elements fit and a byte stays over, while 6 / 2 refuses four. Multiplying in 32 bits would
    // turn 0x80000000 * 2 into 0 and let it pass.
    const Case cases[] = {
        {"exactly what follows", 3, 2, 6, true},
        {"one element too many", 4, 2, 6, false},
        {"odd byte left over", 3, 2, 7, true},
        {"count doubled wraps to 0 in 32 bits", 0x80000000u, 2, 6, false},
        {"largest count", 0xffffffffu, 1, 6, false},
        {"largest count, wide elements", 0xffffffffu, 8, 6, false},
        {"zero", 0, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is stored low byte first. What follows is zeros, since only its size matters
        // here.
        Bytes bytes = {static_cast<std::uint8_t>(c.count), static_cast<std::uint8_t>(c.count >> 8),
                       static_cast<std::uint8_t>(c.count >> 16),
                       static_cast<std::uint8_t>(c.count >> 24)};
        bytes.resize(4 + c.following, 0);
        ByteReader in(bytes, "test");
        if (c.fits) {
            // Only the count is consumed; the elements are left for the caller to read.
            EXPECT_EQ(in.read_count(c.element_size, "wide string"), c.count);
            EXPECT_EQ(in.offset(), 4u);
        } else {
            expect_form_error([&] { in.read_count(c.element_size, "wide string"); },
                              {.kind = Kind::LengthPastEnd, .location = StreamLocation{"test", 0}});
            EXPECT_EQ(in.offset(), 0u);
        }
    }
}

TEST(ByteReader, CountMessageGivesTheCountAndTheBytesLeft)
{
    const Bytes bytes = {0x00, 0x28, 0x6b, 0xee, 1, 2, 3};  // 4000000000
    ByteReader in(bytes, "resource TFORM2");
    // Both calls use one reader: the first refusal leaves the cursor at 0, so the second decodes
    // the same four bytes. The element size is mentioned only when it is not 1.
    expect_form_error([&] { in.read_count(1, "string"); },
                      {.detail = "string length 4000000000 exceeds the 3 bytes left"});
    expect_form_error(
        [&] { in.read_count(2, "wide string"); },
        {.detail = "wide string length 4000000000 (2 bytes each) exceeds the 3 bytes left"});
}

TEST(ByteReader, SubReaderKeepsStreamOffsetsAndCannotPassItsEnd)
{
    const Bytes bytes = {9, 9, 0x11, 0x22, 0x33, 0x44};
    ByteReader in(bytes, "test");
    in.read_u16("a");
    // The block is bytes 2 to 4. The parent skips all of it at once, to offset 5, while the inner
    // reader starts at 2 because it counts from the start of the stream, not of the block.
    ByteReader inner = in.sub_reader(3, "block");
    EXPECT_EQ(in.offset(), 5u);
    EXPECT_EQ(inner.offset(), 2u);
    EXPECT_EQ(inner.remaining(), 3u);
    EXPECT_EQ(inner.read_u16("a"), 0x2211);

    // The parent still has a byte left, but the sub-reader's block ends before it.
    expect_form_error([&] { inner.read_u16("an Int16 value"); },
                      {.kind = Kind::Truncated, .location = StreamLocation{"test", 5}});
    // The failed two-byte read left 0x33 in place, and the two cursors are independent: the parent
    // goes on with the byte after the block.
    EXPECT_EQ(inner.read_u8("a"), 0x33);
    EXPECT_EQ(in.read_u8("a"), 0x44);

    // All six bytes are used up, so even a block of one byte is refused.
    expect_form_error([&] { in.sub_reader(1, "block"); }, {.kind = Kind::Truncated});
}

}  // namespace
}  // namespace platform
