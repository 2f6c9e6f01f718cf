#include "win32_button.h"

#include "win32_factory.h"

namespace platform::win32 {

Win32Button::Win32Button(Win32Window& parent, const NativeControlState& state,
                         const FontSource& fonts, NativeButtonEvents& events)
    : Win32Control(L"BUTTON", BS_PUSHBUTTON, parent, state, fonts), events_(events)
{
}

void Win32Button::set_color(NativeColor) {}

std::optional<LRESULT> Win32Button::reflected(UINT message, WPARAM wparam, LPARAM /*lparam*/,
                                              HBRUSH parent_brush) noexcept
{
    switch (message) {
        // The handler may destroy the form and this button: nothing touches either after.
        case WM_COMMAND:
            if (HIWORD(wparam) == BN_CLICKED) {
                if (listening_) {
                    events_.native_clicked();
                }
                return 0;
            }
            break;
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(parent_brush);
        default:
            break;
    }
    return std::nullopt;
}

std::optional<LRESULT> Win32Button::own_message(UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
        // Enter on a focused button clicks it, once a key press. The dialog manager
        // (IsDialogMessage) would otherwise take Enter for the form's default button; asking
        // for the message brings it here instead, and only here.
        case WM_GETDLGCODE: {
            LRESULT code = CallWindowProcW(system_procedure(), window_, message, wparam, lparam);
            const auto* key = reinterpret_cast<const MSG*>(lparam);
            if (key && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
                key->wParam == VK_RETURN) {
                code |= DLGC_WANTMESSAGE;
            }
            return code;
        }
        case WM_KEYDOWN:
            if (wparam == VK_RETURN) {
                const bool repeat = (lparam & 0x40000000) != 0;
                const bool modified = GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0;
                HWND window = window_;
                if (!repeat && !modified && IsWindowEnabled(window)) {
                    SendMessageW(GetParent(window), WM_COMMAND,
                                 MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                                 reinterpret_cast<LPARAM>(window));
                }
                return 0;  // `this` may be gone now
            }
            break;
        case WM_CHAR:
            if (wparam == L'\r') {
                return 0;
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

std::unique_ptr<NativeButton> Win32Factory::create_button(NativeWindow& parent,
                                                          const NativeControlState& state,
                                                          NativeButtonEvents& events)
{
    return std::make_unique<Win32Button>(win32_window(parent), state, fonts_, events);
}

}  // namespace platform::win32
