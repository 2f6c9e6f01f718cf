/*
 * Holds the out-of-line part of a bounds-checked cursor: the length-prefixed reads and the
 * building of errors. Lengths are checked before the cursor moves for good, and failures end in
 * fail, which attaches the stream name and a stream-wide offset. Nested readers carry a base, so
 * their offsets continue the parent's numbering.
 */
#include "description/byte_reader.h"

#include <limits>

namespace platform {

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, std::string_view stream_name)
    : ByteReader(bytes, SourceName(stream_name), 0)
{
}

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, SourceName stream_name,
                       std::size_t base)
    : bytes_(bytes), stream_name_(std::move(stream_name)), base_(base)
{
}

StreamLocation ByteReader::location_at(std::size_t offset) const
{
    return StreamLocation{stream_name_, offset};
}

void ByteReader::fail(FormError::Kind kind, std::size_t offset, std::string detail) const
{
    throw FormError(kind, location_at(offset), std::move(detail));
}

// Reports the end of this reader's span, where the first missing byte would be. With base 100, 6
// bytes and position 4, a 4-byte read fails at offset 106 with "4 bytes needed, 2 left".
void ByteReader::fail_truncated(std::size_t n, std::string_view what) const
{
    std::string detail = "unexpected end of stream";
    if (remaining() == 0) {
        detail += ", expected ";
        detail += what;
    } else {
        detail += " in ";
        detail += what;
        detail +=
            ": " + std::to_string(n) + " bytes needed, " + std::to_string(remaining()) + " left";
    }
    fail(FormError::Kind::Truncated, offset() + remaining(), std::move(detail));
}

std::span<const std::uint8_t> ByteReader::read_bytes(std::size_t n, std::string_view what)
{
    require(n, what);
    auto bytes = bytes_.subspan(position_, n);
    position_ += n;
    return bytes;
}

std::string_view ByteReader::read_short_string(std::string_view what)
{
    const std::size_t length_offset = offset();
    const std::size_t length = peek_u8(what);
    // The peek has proved that one byte remains, so the subtraction cannot wrap, and the cursor is
    // still on the length byte if this throws.
    if (length > remaining() - 1) {
        fail(FormError::Kind::LengthPastEnd, length_offset,
             std::string(what) + " length " + std::to_string(length) + " exceeds the " +
                 std::to_string(remaining() - 1) + " bytes left");
    }
    ++position_;
    auto bytes = read_bytes(length, what);
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::uint32_t ByteReader::read_count(std::size_t element_size, std::string_view what)
{
    const std::size_t count_offset = offset();
    const std::size_t saved_position = position_;
    const std::uint32_t count = read_u32(what);
    // Compared by division so that no count can overflow the product.
    if (element_size != 0 && count > remaining() / element_size) {
        // Rewinding leaves the cursor unmoved on failure; remaining() then includes the count
        // again, hence the minus 4 below.
        position_ = saved_position;
        std::string detail = std::string(what) + " length " + std::to_string(count);
        if (element_size != 1) {
            detail += " (" + std::to_string(element_size) + " bytes each)";
        }
        detail += " exceeds the " + std::to_string(remaining() - 4) + " bytes left";
        fail(FormError::Kind::LengthPastEnd, count_offset, std::move(detail));
    }
    return count;
}

ByteReader ByteReader::sub_reader(std::size_t n, std::string_view what)
{
    // Taken before read_bytes advances the cursor; afterwards it would be n too high.
    const std::size_t start = offset();
    return ByteReader(read_bytes(n, what), stream_name_, start);
}

}  // namespace platform
