// Prints the text of the message box titled TITLE that is open now, in UTF-8, and exits 0;
// exits 1 when there is none. Run in the same Wine prefix as the program that shows it.
//   message_box_text TITLE
#include <cstdio>
#include <string>

#include <windows.h>

namespace {

std::wstring widen(const char* text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return wide;
}

// The message is the box's one static control that is not its icon.
BOOL CALLBACK find_message(HWND child, LPARAM found) noexcept
{
    wchar_t class_name[16] = {};
    GetClassNameW(child, class_name, 16);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    if (lstrcmpiW(class_name, L"Static") != 0 || (style & SS_TYPEMASK) == SS_ICON) {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: message_box_text TITLE\n");
        return 2;
    }
    HWND box = FindWindowW(L"#32770", widen(argv[1]).c_str());
    if (!box) {
        return 1;
    }
    HWND message = nullptr;
    EnumChildWindows(box, find_message, reinterpret_cast<LPARAM>(&message));
    std::wstring text;
    if (message) {
        text.resize(static_cast<std::size_t>(GetWindowTextLengthW(message)) + 1);
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(message, text.data(), static_cast<int>(text.size()))));
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    std::printf("%s\n", utf8.c_str());
    return 0;
}
