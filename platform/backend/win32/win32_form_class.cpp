/*
 * Registers the window class the forms share and keeps one message-only window of it, which is
 * both the target for wake-ups and the handle through which the class icons are changed.
 * Construction refuses a second live instance in the process, but takes over a class that an
 * earlier one could not unregister. Destruction needs the reverse order: icons cleared through the
 * window, then the window destroyed, then the class unregistered.
 */
#include "win32_form_class.h"

#include <string>
#include <string_view>

#include "rtl/exception.h"
#include "win32_form.h"

namespace platform::win32 {

namespace {

constexpr wchar_t class_name[] = L"PlatformForm";

[[noreturn]] void fail(const char* what)
{
    throw Exception(AnsiString(std::string("native application: ") + what + " (error " +
                               std::to_string(GetLastError()) + ")"));
}

// The class's own window, if this process has one: it exists exactly while a FormClass does.
// (The class itself can outlive a FormClass, when forms were still open as it went.)
bool own_window_exists()
{
    // The search also finds message-only windows of other processes, so a matching class name
    // counts only with this process's id. Passing the last window back in resumes the search after
    // it.
    const DWORD process = GetCurrentProcessId();
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, class_name, nullptr); window != nullptr;
         window = FindWindowExW(HWND_MESSAGE, window, class_name, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process) {
            return true;
        }
    }
    return false;
}

struct IconUpdate {
    HWND own_window;
    HICON big_icon;
    HICON small_icon;
};

BOOL CALLBACK update_form_icons(HWND window, LPARAM update_address) noexcept
{
    const auto& update = *reinterpret_cast<const IconUpdate*>(update_address);
    if (window != update.own_window && FormClass::is_form(window)) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(update.big_icon));
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(update.small_icon));
    }
    return TRUE;
}

}  // namespace

const wchar_t* FormClass::name()
{
    return class_name;
}

bool FormClass::registered()
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    return GetClassInfoExW(GetModuleHandleW(nullptr), class_name, &info) != FALSE;
}

bool FormClass::is_form(HWND window)
{
    // The class name has 12 characters and the buffer takes 63 plus the terminator, so a longer
    // name cut to fit cannot match by accident.
    wchar_t name[64] = {};
    if (window == nullptr || GetClassNameW(window, name, 64) == 0 ||
        std::wstring_view(name) != class_name) {
        return false;
    }
    // The class's own window is message-only: its parent is the message-only root, not the
    // desktop.
    return GetAncestor(window, GA_PARENT) == GetDesktopWindow();
}

FormClass::FormClass()
{
    if (registered() && own_window_exists()) {
        throw Exception(AnsiString("native application: one exists already"));
    }
    if (!registered()) {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        info.style = CS_DBLCLKS;
        info.lpfnWndProc = form_procedure;
        info.hInstance = GetModuleHandleW(nullptr);
        info.hCursor =
            LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW, spelt for the W call
        info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        info.lpszClassName = class_name;
        if (RegisterClassExW(&info) == 0) {
            fail("cannot register the form window class");
        }
    }
    // The null last argument leaves form_procedure no object to store, so this window's messages
    // all get the default handling.
    window_ = CreateWindowExW(0, class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) {
        // Saved because UnregisterClassW may overwrite the error code that fail() reads.
        const DWORD error = GetLastError();
        UnregisterClassW(class_name, GetModuleHandleW(nullptr));
        SetLastError(error);
        fail("cannot create the application's message window");
    }
}

FormClass::~FormClass()
{
    if (left_to_system_) {
        return;
    }
    // Must precede DestroyWindow, as the class is reached through window_.
    set_icons(nullptr, nullptr);
    DestroyWindow(window_);
    // Fails while forms of the class still exist; the class then stays for the next one.
    UnregisterClassW(class_name, GetModuleHandleW(nullptr));
}

void FormClass::wake() const
{
    // WM_NULL does nothing itself; its arrival makes GetMessageW return, so run_until checks its
    // condition again.
    PostMessageW(window_, WM_NULL, 0, 0);
}

void FormClass::set_icons(HICON big_icon, HICON small_icon) const
{
    SetClassLongPtrW(window_, GCLP_HICON, reinterpret_cast<LONG_PTR>(big_icon));
    SetClassLongPtrW(window_, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(small_icon));
    // The enumeration finishes before it returns, so the callback can safely be handed the address
    // of this local.
    IconUpdate update{window_, big_icon, small_icon};
    EnumThreadWindows(GetCurrentThreadId(), update_form_icons, reinterpret_cast<LPARAM>(&update));
}

}  // namespace platform::win32
