/*
 * Keeps text as bytes together with the code page they are in, and converts it with UTF-16 as the
 * common middle form. The UTF-8 and UTF-16 conversions are done here; other code pages go through
 * decode_to_utf16 and encode_from_utf16. Malformed input becomes U+FFFD instead of raising an
 * error.
 */
#include "rtl/ansi_string.h"

#include <algorithm>
#include <cstring>

namespace platform {

// A null pointer gives an empty string.
AnsiString::AnsiString(const char* zero_terminated, CodePage code_page)
    : bytes_(zero_terminated ? zero_terminated : ""), code_page_(code_page)
{
}

AnsiString::AnsiString(const char* bytes, std::size_t length, CodePage code_page)
    : bytes_(bytes, length), code_page_(code_page)
{
}

AnsiString::AnsiString(std::string bytes, CodePage code_page)
    : bytes_(std::move(bytes)), code_page_(code_page)
{
}

bool AnsiString::is_ascii_utf8() const
{
    return code_page_ == CP_Utf8 && std::all_of(bytes_.begin(), bytes_.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x80;
           });
}

std::string AnsiString::to_utf8() const
{
    // Text beyond ASCII is decoded and encoded again even when it is UTF-8 already, so invalid
    // sequences come out as U+FFFD.
    return is_ascii_utf8() ? bytes_ : decode_to_utf8(bytes_, code_page_);
}

std::u16string AnsiString::to_utf16() const
{
    if (is_ascii_utf8()) {
        // Widening byte by byte is correct only because each one is below 0x80, where UTF-8 and
        // UTF-16 have the same values.
        return std::u16string(bytes_.begin(), bytes_.end());
    }
    return decode_to_utf16(bytes_, code_page_);
}

AnsiString& AnsiString::operator+=(const AnsiString& other)
{
    // An empty string takes over the other's code page, so the first append copies the bytes
    // without a conversion that could lose characters.
    if (bytes_.empty() && code_page_ != other.code_page_) {
        code_page_ = other.code_page_;
    }
    if (other.code_page_ == code_page_) {
        bytes_ += other.bytes_;
    } else {
        bytes_ += encode_from_utf16(other.to_utf16(), code_page_);
    }
    return *this;
}

std::string decode_to_utf8(std::string_view bytes, CodePage code_page)
{
    return utf16_to_utf8(decode_to_utf16(bytes, code_page));
}

std::string utf16_to_utf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        bool high = unit >= 0xD800 && unit < 0xDC00;
        bool low = unit >= 0xDC00 && unit < 0xE000;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of i then passes the low half.
            append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (high || low) {
            append_utf8(out, 0xFFFD);  // an unpaired surrogate
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

std::u16string utf8_to_utf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Sequence sequence = decode_utf8(text, i);
        // The loop has no increment of its own and advances by the decoded length, for invalid
        // sequences too.
        i += sequence.length;
        const char32_t c = sequence.valid ? sequence.code_point : U'\uFFFD';
        if (c >= 0x10000) {
            // Splits a code point above the 16-bit range: 0x1F600 less 0x10000 is 0xF600, giving
            // D83D and then DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

}  // namespace platform
