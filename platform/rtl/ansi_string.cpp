#include "platform/rtl/ansi_string.h"

#include <cstring>

namespace platform {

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

std::string AnsiString::to_utf8() const
{
    return decode_to_utf8(bytes_, code_page_);
}

std::u16string AnsiString::to_utf16() const
{
    return decode_to_utf16(bytes_, code_page_);
}

AnsiString& AnsiString::operator+=(const AnsiString& other)
{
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

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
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
    std::size_t i = 0;
    auto continuation = [&](std::size_t at) {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80                   ? 0
                    : lead >= 0xC2 && lead < 0xE0 ? 1
                    : lead >= 0xE0 && lead < 0xF0 ? 2
                    : lead >= 0xF0 && lead < 0xF5 ? 3
                                                  : -1;
        char32_t c = extra == 0   ? lead
                     : extra == 1 ? lead & 0x1F
                     : extra == 2 ? lead & 0x0F
                                  : lead & 0x07;
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            ok = continuation(i + k);
            if (ok) {
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid too.
        if (ok && ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) ||
                   (extra == 3 && (c < 0x10000 || c > 0x10FFFF)))) {
            ok = false;
        }
        if (!ok) {
            out += u'\uFFFD';
            ++i;
            while (i < text.size() && continuation(i) && extra > 0) {
                ++i;  // skip the rest of a broken sequence as one replacement
                --extra;
            }
            continue;
        }
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += extra + 1;
    }
    return out;
}

}  // namespace platform
