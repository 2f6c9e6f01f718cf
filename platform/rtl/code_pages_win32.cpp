// Code page conversion on Windows: the system's own tables.
#include <windows.h>

#include "rtl/ansi_string.h"
#include "rtl/code_page_lookup.h"

namespace platform {

CodePage default_code_page()
{
    return static_cast<CodePage>(GetACP());
}

namespace {

// Converts one character's bytes, or returns false when they are not a valid character of
// the code page.
bool decode_one(const char* bytes, int length, CodePage code_page, std::u16string& out)
{
    wchar_t wide[2];
    int count = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes, length, wide, 2);
    if (count <= 0) {
        return false;
    }
    out.append(reinterpret_cast<const char16_t*>(wide), static_cast<std::size_t>(count));
    return true;
}

}  // namespace

bool system_has_converter(CodePage code_page)
{
    return IsValidCodePage(code_page) != 0;
}

std::u16string decode_to_utf16(std::string_view bytes, CodePage code_page)
{
    if (code_page == CP_Utf8) {
        return utf8_to_utf16(bytes);
    }
    if (!has_converter(code_page)) {
        return decode_without_converter(bytes);
    }
    std::u16string out;
    auto wide_out = [&](int length) {
        out.resize(static_cast<std::size_t>(length));
        MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()),
                            reinterpret_cast<wchar_t*>(out.data()), length);
    };
    // The whole text at once when it is valid; else character by character, so that each
    // invalid sequence becomes U+FFFD as on the other targets, not the system's default
    // character.
    int length = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, 0);
    if (length > 0 || bytes.empty()) {
        wide_out(length);
        return out;
    }
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char lead = static_cast<unsigned char>(bytes[i]);
        bool pair = IsDBCSLeadByteEx(code_page, lead) && i + 1 < bytes.size();
        if (pair && decode_one(bytes.data() + i, 2, code_page, out)) {
            i += 2;
        } else if (!IsDBCSLeadByteEx(code_page, lead) &&
                   decode_one(bytes.data() + i, 1, code_page, out)) {
            i += 1;
        } else {
            out += u'\uFFFD';
            i += 1;
        }
    }
    return out;
}

std::string encode_from_utf16(std::u16string_view text, CodePage code_page)
{
    if (text.empty()) {
        return {};
    }
    if (code_page == CP_Utf8) {
        return utf16_to_utf8(text);
    }
    if (!has_converter(code_page)) {
        return encode_without_converter(text);
    }
    auto wide = reinterpret_cast<const wchar_t*>(text.data());
    int length = WideCharToMultiByte(code_page, 0, wide, static_cast<int>(text.size()), nullptr, 0,
                                     nullptr, nullptr);
    if (length <= 0) {
        return std::string(text.size(), '?');
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(code_page, 0, wide, static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

}  // namespace platform
