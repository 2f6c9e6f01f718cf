#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "description/form_error.h"
#include "description/location.h"

namespace platform {

// A cursor over a span of bytes: little-endian integers, counted data, nested readers.
//
// Every read checks the whole length it needs against remaining() before it touches a byte,
// and a failing read throws FormError and leaves the cursor where it was. Offsets are those
// of the whole stream, in sub-readers too, and an error names the offset of the first
// missing or bad byte, not where the read started. `what` names the thing being read for
// the message ("the value tag", "an Int32 value").
//
// The reader borrows the bytes: they must outlive it and every sub-reader made from it.
class ByteReader {
public:
    ByteReader(std::span<const std::uint8_t> bytes, std::string_view stream_name);

    // The offset of the next byte, counted from the stream's first byte.
    std::size_t offset() const { return base_ + position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    bool empty() const { return remaining() == 0; }

    // The stream's name, as every location of it holds it.
    const SourceName& name() const { return stream_name_; }

    // Where the next byte is, or any other offset of the same stream.
    StreamLocation location() const { return location_at(offset()); }
    StreamLocation location_at(std::size_t offset) const;

    // Returns the next byte without advancing; throws Truncated if there is none.
    std::uint8_t peek_u8(std::string_view what) const
    {
        require(1, what);
        return bytes_[position_];
    }

    // Read a little-endian integer and advance past it; throw Truncated at the first
    // missing byte.
    std::uint8_t read_u8(std::string_view what) { return read_integer<std::uint8_t>(what); }
    std::uint16_t read_u16(std::string_view what) { return read_integer<std::uint16_t>(what); }
    std::uint32_t read_u32(std::string_view what) { return read_integer<std::uint32_t>(what); }
    std::int8_t read_i8(std::string_view what) { return read_integer<std::int8_t>(what); }
    std::int16_t read_i16(std::string_view what) { return read_integer<std::int16_t>(what); }
    std::int32_t read_i32(std::string_view what) { return read_integer<std::int32_t>(what); }
    std::int64_t read_i64(std::string_view what) { return read_integer<std::int64_t>(what); }

    // Returns the next n bytes (a view into the stream) and advances past them; checks
    // n <= remaining() first and throws Truncated at the first missing byte.
    std::span<const std::uint8_t> read_bytes(std::size_t n, std::string_view what);

    // Reads a short string: one length byte, then that many bytes, returned as a view into
    // the stream. Throws LengthPastEnd at the length byte when the length exceeds what
    // follows it.
    std::string_view read_short_string(std::string_view what);

    // Reads a u32 count of elements of element_size bytes each and checks, without
    // multiplying, that that many elements follow. Throws LengthPastEnd at the count's
    // first byte if not. Advances past the count only.
    std::uint32_t read_count(std::size_t element_size, std::string_view what);

    // Returns a reader over the next n bytes and advances past them, so the nested read
    // cannot run past its own end. Throws Truncated like read_bytes.
    ByteReader sub_reader(std::size_t n, std::string_view what);

    // Throws FormError of `kind` at `offset` of this stream.
    [[noreturn]] void fail(FormError::Kind kind, std::size_t offset, std::string detail) const;

private:
    ByteReader(std::span<const std::uint8_t> bytes, SourceName stream_name, std::size_t base);

    // Throws Truncated unless n more bytes are there. The check is inline, as every read
    // makes it; the message is made out of line.
    void require(std::size_t n, std::string_view what) const
    {
        if (n > remaining()) [[unlikely]] {
            fail_truncated(n, what);
        }
    }
    [[noreturn]] void fail_truncated(std::size_t n, std::string_view what) const;
    // Inline, with the width known, so that the compiler can make the byte loop one load. A
    // signed T takes the two's-complement pattern: converting an out-of-range unsigned value
    // to a signed type is defined as modular since C++20.
    template <class Integer>
    Integer read_integer(std::string_view what)
    {
        require(sizeof(Integer), what);
        std::uint64_t value = 0;
        for (std::size_t i = sizeof(Integer); i-- > 0;) {
            value = (value << 8) | bytes_[position_ + i];
        }
        position_ += sizeof(Integer);
        return static_cast<Integer>(value);
    }

    std::span<const std::uint8_t> bytes_;
    SourceName stream_name_;  // shared by the locations of everything read
    std::size_t base_ = 0;
    std::size_t position_ = 0;
};

}  // namespace platform
