/*
 * Converts between ten little-endian bytes and long double by one of two routes, chosen at compile
 * time. Where the host's layout matches, the bytes are copied; otherwise the arithmetic pair takes
 * the number apart and rebuilds it with frexp and ldexp. Both arithmetic directions treat the
 * mantissa as a 64-bit integer scaled by a power of two, and pack lays out each encoded result.
 */
#include "description/extended_real.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Copying needs the byte order and size to match as well as the precision and exponent range.
constexpr bool long_double_is_x87 = std::numeric_limits<long double>::radix == 2 &&
                                    std::numeric_limits<long double>::digits == 64 &&
                                    std::numeric_limits<long double>::max_exponent == 16384 &&
                                    sizeof(long double) >= 10 &&
                                    std::endian::native == std::endian::little;

constexpr int exponent_bias = 16383;
constexpr int all_ones_exponent = 0x7fff;
constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;

ExtendedBytes pack(bool negative, int exponent, std::uint64_t mantissa)
{
    ExtendedBytes bytes{};
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    }
    bytes[8] = static_cast<std::uint8_t>(exponent & 0xff);
    bytes[9] = static_cast<std::uint8_t>(((exponent >> 8) & 0x7f) | (negative ? 0x80 : 0));
    return bytes;
}

}  // namespace

long double decode_extended_arithmetic(const ExtendedBytes& bytes)
{
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i) {
        mantissa = (mantissa << 8) | bytes[i];
    }
    const int exponent = ((bytes[9] & 0x7f) << 8) | bytes[8];
    const bool negative = (bytes[9] & 0x80) != 0;

    long double magnitude;
    if (exponent == all_ones_exponent) {
        // The integer bit is not part of the distinction: the fraction alone tells a NaN.
        magnitude = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                         : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // Exponent 0 (denormal) scales like exponent 1; the integer bit is explicit either way.
        const int scale = (exponent == 0 ? 1 : exponent) - exponent_bias - 63;
        // The extra 63 in the scale is there because the mantissa is taken as an integer: 1.0 has
        // exponent 16383 and mantissa 2^63, so its scale is -63.
        magnitude = std::ldexp(static_cast<long double>(mantissa), scale);
    }
    return negative ? -magnitude : magnitude;
}

ExtendedBytes encode_extended_arithmetic(long double value)
{
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        return pack(negative, all_ones_exponent, integer_bit | (integer_bit >> 1));
    }
    const long double magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        return pack(negative, all_ones_exponent, integer_bit);
    }
    // Zero must leave early: frexp gives it exponent 0, which would be biased to 16382 below. The
    // sign is kept, so -0.0 survives.
    if (magnitude == 0) {
        return pack(negative, 0, 0);
    }
    int binary_exponent = 0;
    const long double fraction = std::frexp(magnitude, &binary_exponent);  // in [0.5, 1)
    int exponent = binary_exponent - 1 + exponent_bias;
    long double scaled;
    // Below the smallest normal, 2^-16382, the scale is fixed at 16445, the inverse of the
    // decoder's -16445 for exponent 0.
    if (exponent <= 0) {
        exponent = 0;
        scaled = std::nearbyint(std::ldexp(magnitude, exponent_bias - 1 + 63));
    } else {
        scaled = std::nearbyint(std::ldexp(fraction, 64));
        if (scaled == std::ldexp(1.0L, 64)) {  // rounded up into the next binade
            scaled = std::ldexp(1.0L, 63);
            ++exponent;
        }
    }
    // Tested after rounding, since the carry above can lift the largest exponent to 0x7fff; such a
    // value becomes infinity.
    if (exponent >= all_ones_exponent) {
        return pack(negative, all_ones_exponent, integer_bit);
    }
    if (exponent == 0 && scaled >= std::ldexp(1.0L, 63)) {
        exponent = 1;  // a denormal that rounded up to the smallest normal
    }
    return pack(negative, exponent, static_cast<std::uint64_t>(scaled));
}

long double decode_extended(const ExtendedBytes& bytes)
{
    if constexpr (long_double_is_x87) {
        // The copy fills only ten bytes, and a long double may be larger, so the rest is set
        // beforehand.
        long double value = 0;
        std::memcpy(&value, bytes.data(), bytes.size());
        return value;
    } else {
        return decode_extended_arithmetic(bytes);
    }
}

ExtendedBytes encode_extended(long double value)
{
    if constexpr (long_double_is_x87) {
        ExtendedBytes bytes;
        std::memcpy(bytes.data(), &value, bytes.size());
        return bytes;
    } else {
        return encode_extended_arithmetic(value);
    }
}

}  // namespace platform
