/*
 * Converts between UTF-8 bytes and code points, one sequence per call and with no state kept.
 * Decoding takes the length and the second byte's range from the lead byte, then gathers six bits
 * from each continuation byte. Encoding chooses the length by the size of the code point. A reader
 * advances by the length returned, which is at least 1 even for malformed input, so its loop
 * always moves on.
 */
#include "rtl/utf8.h"

namespace platform {

Utf8Sequence decode_utf8(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) {
        // Past the end reads as 0, which is no continuation byte, so a truncated sequence fails
        // the range check below.
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t code_point = 0;
    unsigned char low = 0x80;  // the range the second byte must be in
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code_point = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code_point = lead & 0x0f;
        low = lead == 0xe0 ? 0xa0 : 0x80;   // no overlong forms
        high = lead == 0xed ? 0x9f : 0xbf;  // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code_point = lead & 0x07;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;  // nothing above U+10FFFF
    } else {
        return {0, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char c = byte(i);
        if (i == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xbf)) {
            std::size_t skipped = 1;
            // For E2 82 41 this stops at 2, leaving the 41 to be decoded as 'A'.
            while (skipped < length && byte(skipped) >= 0x80 && byte(skipped) <= 0xbf) {
                ++skipped;
            }
            return {0, skipped, false};
        }
        // E2 82 AC goes 0x2, 0x82, 0x20AC.
        code_point = (code_point << 6) | (c & 0x3f);
    }
    return {code_point, length, true};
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

}  // namespace platform
