#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Appends the low `size` bytes of `value`, least significant first: how the stream and
// resource formats store their integers. ByteReader reads them back.
inline void append_little_endian(std::vector<std::uint8_t>& out, std::uint64_t value,
                                 std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace platform
