#include "description/extended_real.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Sign and exponent in the top two bytes, the 64-bit mantissa with its explicit integer
// bit below them.
ExtendedBytes bytes_of(std::uint16_t sign_and_exponent, std::uint64_t mantissa)
{
    ExtendedBytes bytes{};
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    }
    bytes[8] = static_cast<std::uint8_t>(sign_and_exponent);
    bytes[9] = static_cast<std::uint8_t>(sign_and_exponent >> 8);
    return bytes;
}

constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;

struct Known {
    const char* name;
    ExtendedBytes bytes;
    long double value;
};

// Values whose x87 encoding is known independently of the code under test.
std::vector<Known> known_values()
{
    return {
        {"one", bytes_of(0x3fff, integer_bit), 1.0L},
        {"one and a half", bytes_of(0x3fff, integer_bit | (integer_bit >> 1)), 1.5L},
        {"minus two", bytes_of(0xc000, integer_bit), -2.0L},
        {"280", bytes_of(0x4007, 0x8c00000000000000), 280.0L},
        {"zero", bytes_of(0x0000, 0), 0.0L},
        {"smallest normal", bytes_of(0x0001, integer_bit), std::ldexp(1.0L, -16382)},
        {"smallest denormal", bytes_of(0x0000, 1), std::ldexp(1.0L, -16445)},
        {"largest", bytes_of(0x7ffe, ~std::uint64_t{0}), std::numeric_limits<long double>::max()},
        {"infinity", bytes_of(0x7fff, integer_bit), std::numeric_limits<long double>::infinity()},
    };
}

TEST(ExtendedReal, DecodesKnownEncodings)
{
    for (const Known& known : known_values()) {
        SCOPED_TRACE(known.name);
        EXPECT_EQ(decode_extended(known.bytes), known.value);
        EXPECT_EQ(decode_extended_arithmetic(known.bytes), known.value);
    }
}

TEST(ExtendedReal, EncodesKnownValues)
{
    for (const Known& known : known_values()) {
        SCOPED_TRACE(known.name);
        EXPECT_EQ(encode_extended(known.value), known.bytes);
        EXPECT_EQ(encode_extended_arithmetic(known.value), known.bytes);
    }
}

TEST(ExtendedReal, KeepsTheSignOfZeroAndTellsNaN)
{
    const ExtendedBytes negative_zero = bytes_of(0x8000, 0);
    EXPECT_TRUE(std::signbit(decode_extended_arithmetic(negative_zero)));
    EXPECT_EQ(encode_extended_arithmetic(-0.0L), negative_zero);

    const ExtendedBytes quiet_nan = bytes_of(0x7fff, integer_bit | (integer_bit >> 1));
    EXPECT_TRUE(std::isnan(decode_extended(quiet_nan)));
    EXPECT_TRUE(std::isnan(decode_extended_arithmetic(quiet_nan)));
    EXPECT_EQ(encode_extended_arithmetic(std::numeric_limits<long double>::quiet_NaN()), quiet_nan);
}

// Where long double is the x87 format, odd bit patterns (a NaN payload, a denormal with
// the integer bit set) must come back unchanged, or a stream would not survive a round trip.
TEST(ExtendedReal, NativeConversionKeepsEveryBitPattern)
{
    if (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "long double is not the x87 format here";
    }
    const ExtendedBytes patterns[] = {
        bytes_of(0x7fff, integer_bit | 0x123456789),  // NaN with a payload
        bytes_of(0xffff, integer_bit | 1),            // negative signalling NaN
        bytes_of(0x0000, integer_bit | 5),            // pseudo-denormal
        bytes_of(0x4000, 0x1234),                     // unnormal
    };
    for (const ExtendedBytes& bytes : patterns) {
        EXPECT_EQ(encode_extended(decode_extended(bytes)), bytes);
    }
}

}  // namespace
}  // namespace platform
