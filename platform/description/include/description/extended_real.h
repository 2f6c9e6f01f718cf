#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The 10-byte real of the binary form stream: the x87 80-bit extended format, little endian
// (64-bit mantissa with an explicit integer bit, 15-bit biased exponent, sign bit).
using ExtendedBytes = std::array<std::uint8_t, 10>;

// Converts between the stream's bytes and long double. Where long double is the x87 format
// itself (x86 Linux, mingw) the bytes are copied, so every bit pattern survives the round
// trip, NaN payloads included. Elsewhere the arithmetic versions below are used: finite
// values are rounded to the nearest long double, and a NaN comes back as the quiet NaN.
long double decode_extended(const ExtendedBytes& bytes);
ExtendedBytes encode_extended(long double value);

// The conversions by arithmetic, which decode_extended and encode_extended use on hosts
// without the x87 format; public so that x87 hosts test them too.
long double decode_extended_arithmetic(const ExtendedBytes& bytes);
ExtendedBytes encode_extended_arithmetic(long double value);

}  // namespace platform
