#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/utf8.h"

namespace platform {

// Code page identifiers as the Windows API numbers them.
using CodePage = std::uint16_t;
inline constexpr CodePage CP_Big5 = 950;
inline constexpr CodePage CP_Latin1252 = 1252;
inline constexpr CodePage CP_Utf8 = 65001;

// The code page 8-bit text is in unless it says otherwise: UTF-8 on Linux, the process's
// ANSI code page on Windows.
CodePage default_code_page();

// An 8-bit string: bytes plus the code page they are in. Comparison and concatenation
// work on the bytes; conversion for display reads them in their code page and never fails
// (a byte sequence that is invalid there becomes U+FFFD).
class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* zero_terminated, CodePage code_page = default_code_page());
    AnsiString(const char* bytes, std::size_t length, CodePage code_page = default_code_page());
    explicit AnsiString(std::string bytes, CodePage code_page = default_code_page());

    const char* c_str() const { return bytes_.c_str(); }
    const std::string& bytes() const { return bytes_; }
    std::size_t Length() const { return bytes_.size(); }
    bool IsEmpty() const { return bytes_.empty(); }
    CodePage code_page() const { return code_page_; }

    std::string to_utf8() const;
    std::u16string to_utf16() const;
    // UTF-8 and all ASCII: its bytes are its characters, one each, and need no decoding.
    bool is_ascii_utf8() const;

    // Concatenation keeps the left side's code page; the right side is converted to it
    // when the two differ.
    AnsiString& operator+=(const AnsiString& other);
    friend AnsiString operator+(AnsiString left, const AnsiString& right) { return left += right; }

    friend bool operator==(const AnsiString& a, const AnsiString& b)
    {
        return a.bytes_ == b.bytes_;
    }
    friend std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b)
    {
        return a.bytes_ <=> b.bytes_;
    }

private:
    std::string bytes_;
    CodePage code_page_ = CP_Utf8;
};

// Conversions between code pages and Unicode, used by AnsiString and by the backends.
// Invalid input never throws: each bad sequence becomes U+FFFD (or '?' in an 8-bit target).
std::u16string decode_to_utf16(std::string_view bytes, CodePage code_page);
std::string decode_to_utf8(std::string_view bytes, CodePage code_page);
std::string utf16_to_utf8(std::u16string_view text);
std::u16string utf8_to_utf16(std::string_view text);
std::string encode_from_utf16(std::u16string_view text, CodePage code_page);
}  // namespace platform
