#pragma once

#include <string>
#include <string_view>

#include "rtl/ansi_string.h"
#include "win32_api.h"

namespace platform::win32 {

// The system's wide strings are UTF-16, as the layer's std::u16string is; only the
// character type differs.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring to_wide(std::u16string_view text)
{
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

// The text read in its own code page.
inline std::wstring to_wide(const AnsiString& text)
{
    return to_wide(text.to_utf16());
}

inline std::u16string to_u16(std::wstring_view text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

inline std::string to_utf8(std::wstring_view text)
{
    return utf16_to_utf8(to_u16(text));
}

// The window's text as GetWindowTextW gives it.
inline std::wstring window_text(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

}  // namespace platform::win32
