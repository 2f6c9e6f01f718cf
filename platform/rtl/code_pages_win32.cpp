// Code page conversion on Windows: the system's own tables.
#include <windows.h>

#include "platform/rtl/ansi_string.h"

namespace platform {

CodePage default_code_page() { return static_cast<CodePage>(GetACP()); }

std::u16string decode_to_utf16(std::string_view bytes, CodePage code_page)
{
    if (bytes.empty()) {
        return {};
    }
    if (code_page == CP_Utf8) {
        return utf8_to_utf16(bytes);
    }
    // Without MB_ERR_INVALID_CHARS the system maps invalid bytes to a default character
    // instead of failing, which is the never-throw behaviour wanted here.
    int length = MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()),
                                     nullptr, 0);
    if (length <= 0) {
        return std::u16string(bytes.size(), u'\uFFFD');
    }
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()),
                        reinterpret_cast<wchar_t*>(out.data()), length);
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
    auto wide = reinterpret_cast<const wchar_t*>(text.data());
    int length = WideCharToMultiByte(code_page, 0, wide, static_cast<int>(text.size()), nullptr,
                                     0, nullptr, nullptr);
    if (length <= 0) {
        return std::string(text.size(), '?');
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(code_page, 0, wide, static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

}  // namespace platform
