#include "platform/backend/win32/win32_button.h"

namespace platform::win32 {

Win32Button::Win32Button(Win32Window& parent, const NativeControlState& state, HDC measuring_dc,
                         NativeButtonEvents& events)
    : Win32Control(L"BUTTON", BS_PUSHBUTTON | (state.tab_stop ? WS_TABSTOP : 0), parent, state,
                   measuring_dc),
      events_(events)
{
}

void Win32Button::set_color(NativeColor) {}

void Win32Button::set_focus()
{
    if (window_) {
        SetFocus(window_);
    }
}

bool Win32Button::has_focus() const
{
    return window_ && GetFocus() == window_;
}

// Out of the tab order a button still takes the focus when clicked; only Tab passes it by.
void Win32Button::set_tab_stop(bool tab_stop)
{
    if (!window_) {
        return;
    }
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    const LONG_PTR wanted = tab_stop ? style | WS_TABSTOP : style & ~WS_TABSTOP;
    if (wanted != style) {
        SetWindowLongPtrW(window_, GWL_STYLE, wanted);
    }
}

// Tab and Shift+Tab follow the controls' z-order, so the tab order is kept there.
void Win32Button::set_tab_order_after(NativeControl* previous)
{
    if (!window_) {
        return;
    }
    HWND after = HWND_TOP;
    if (previous) {
        HWND other = handle_of(*previous);
        if (!other || other == window_ || GetParent(other) != GetParent(window_)) {
            return;
        }
        after = other;
    }
    // Often in place already, as controls are made in tab order; a move costs messages.
    HWND above = GetWindow(window_, GW_HWNDPREV);
    if (above == (after == HWND_TOP ? nullptr : after)) {
        return;
    }
    SetWindowPos(window_, after, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

std::optional<LRESULT> Win32Button::reflected(UINT message, WPARAM wparam,
                                              HBRUSH parent_brush) noexcept
{
    switch (message) {
        // The handler may destroy the form and this button: nothing touches either after.
        case WM_COMMAND:
            if (HIWORD(wparam) == BN_CLICKED) {
                events_.native_clicked();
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

}  // namespace platform::win32
