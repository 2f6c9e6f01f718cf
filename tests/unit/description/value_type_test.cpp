/*
 * Checks the rules that tie values to their types: the narrowest integer type for a number, the
 * width and range of each integer type, and the size at which a string becomes a long one. The
 * tests work at the edges, where a comparison that is off by one would show.
 */
#include "description/value_type.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ValueType, AnIntegerTakesTheSmallestTypeThatHoldsIt)
{
    struct Case {
        std::int64_t value;
        ValueType type;
    };
    // Each limit stands beside its neighbour: 127 is still Int8, 128 is Int16. The 32-bit limits
    // are widened before 1 is added or taken away, because in 32 bits the result would overflow.
    const Case cases[] = {
        {0, ValueType::Int8},
        {-128, ValueType::Int8},
        {127, ValueType::Int8},
        {-129, ValueType::Int16},
        {128, ValueType::Int16},
        {-32768, ValueType::Int16},
        {32767, ValueType::Int16},
        {-32769, ValueType::Int32},
        {32768, ValueType::Int32},
        {std::numeric_limits<std::int32_t>::min(), ValueType::Int32},
        {std::numeric_limits<std::int32_t>::max(), ValueType::Int32},
        {std::int64_t{std::numeric_limits<std::int32_t>::min()} - 1, ValueType::Int64},
        {std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1, ValueType::Int64},
        {std::numeric_limits<std::int64_t>::min(), ValueType::Int64},
        {std::numeric_limits<std::int64_t>::max(), ValueType::Int64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(smallest_integer_type(c.value), c.type);
        // Ties the two functions together: the type chosen must have a range that includes the
        // value.
        const IntegerRange range = integer_range(c.type);
        EXPECT_GE(c.value, range.min);
        EXPECT_LE(c.value, range.max);
    }
}

TEST(ValueType, IntegerRangesAreTheStreamWidths)
{
    EXPECT_EQ(integer_range(ValueType::Int8).size, 1u);
    EXPECT_EQ(integer_range(ValueType::Int16).size, 2u);
    EXPECT_EQ(integer_range(ValueType::Int32).size, 4u);
    EXPECT_EQ(integer_range(ValueType::Int64).size, 8u);
    // Currency holds a whole number too, but in 1/10000 and always in eight bytes.
    EXPECT_FALSE(is_integer_type(ValueType::Currency));
    // The byte just after Utf8String names no type. A type added after it has to move this check.
    EXPECT_TRUE(is_value_type(static_cast<std::uint8_t>(ValueType::Utf8String)));
    EXPECT_FALSE(is_value_type(static_cast<std::uint8_t>(ValueType::Utf8String) + 1));
}

TEST(ValueType, EightBitTextIsAStringUpToTheShortStringSize)
{
    EXPECT_EQ(narrow_string_type(0), ValueType::String);
    // 255 bytes still make a String, 256 a LongString.
    EXPECT_EQ(narrow_string_type(max_short_string_size), ValueType::String);
    EXPECT_EQ(narrow_string_type(max_short_string_size + 1), ValueType::LongString);
    EXPECT_EQ(max_short_string_size, 255u);  // what one length byte can say
}

}  // namespace
}  // namespace platform
