/*
 * Wraps a child window of a system class in an object that sees its messages first. The
 * constructor creates the window, stores the object in its user data and swaps in
 * control_procedure, which hands messages to the object; what own_message leaves unanswered goes
 * on to the class's former procedure. The window can go before the object, when its parent is
 * destroyed: window_ is then null, and the methods that act on the window do nothing or return an
 * empty value. Text and font are kept here too, because the face is chosen to suit both.
 */
#include "win32_control.h"

#include <algorithm>
#include <utility>

#include "rtl/exception.h"
#include "win32_text.h"

namespace platform::win32 {

Win32ChildWindow* Win32ChildWindow::of(HWND window)
{
    // User data means an object of this type only under our procedure; another window may keep
    // anything there, so the procedure is compared before the cast.
    const bool ours = window && GetWindowLongPtrW(window, GWLP_WNDPROC) ==
                                    reinterpret_cast<LONG_PTR>(control_procedure);
    return ours ? reinterpret_cast<Win32ChildWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))
                : nullptr;
}

Win32ChildWindow::Win32ChildWindow(const wchar_t* system_class, DWORD style, Win32Window& parent,
                                   const NativeWindowState& state, const FontSource& fonts)
    : fonts_(fonts), text_(state.text), font_(state.font)
{
    // Under a parent not yet showing, the control gets WS_VISIBLE at once and appears with it.
    // Under a visible one it is created hidden and shown last, so that it does not first paint in
    // the wrong font.
    const bool shows_with_parent = state.visible && !IsWindowVisible(parent.handle());
    style |= WS_CHILD | (shows_with_parent ? WS_VISIBLE : 0) | (state.enabled ? 0 : WS_DISABLED);
    const auto id = static_cast<INT_PTR>(parent.next_child_id());
    window_ = CreateWindowExW(0, system_class, to_wide(text_).c_str(), style, state.bounds.left,
                              state.bounds.top, std::max(0, state.bounds.width),
                              std::max(0, state.bounds.height), parent.handle(),
                              reinterpret_cast<HMENU>(id), GetModuleHandleW(nullptr), nullptr);
    if (!window_) {
        throw Exception(AnsiString("native window: cannot create a control (error " +
                                   std::to_string(GetLastError()) + ")"));
    }
    // User data goes in before the procedure: control_procedure gives a window without it the
    // default handling, which would bypass the class's own.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    system_procedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control_procedure)));
    apply_font();
    if (state.visible && !shows_with_parent) {
        ShowWindow(window_, SW_SHOWNA);
    }
}

Win32ChildWindow::~Win32ChildWindow()
{
    // The window is detached before it is destroyed, so the messages DestroyWindow sends go
    // straight to the system's procedure and not into a half-destroyed object.
    HWND window = std::exchange(window_, nullptr);
    if (!window) {
        return;
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system_procedure_));
    DestroyWindow(window);
}

std::optional<LRESULT> Win32ChildWindow::reflected(UINT, WPARAM, LPARAM, HBRUSH) noexcept
{
    return std::nullopt;
}

std::optional<LRESULT> Win32ChildWindow::own_message(UINT, WPARAM, LPARAM) noexcept
{
    return std::nullopt;
}

// A rectangle in the parent's client area, as SetWindowPos takes it.
void Win32ChildWindow::move(const NativeRect& bounds)
{
    if (window_) {
        SetWindowPos(window_, nullptr, bounds.left, bounds.top, std::max(0, bounds.width),
                     std::max(0, bounds.height), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

NativeRect Win32ChildWindow::place() const
{
    RECT rect{};
    if (!window_ || !GetWindowRect(window_, &rect)) {
        return {};
    }
    // The rectangle is mapped as two points, from the screen to the parent's client area. With
    // that area's origin at (100, 200), a control at (130, 250) on the screen is at (30, 50).
    MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void Win32ChildWindow::show_text(const AnsiString& text)
{
    if (!window_) {
        return;
    }
    // The face first, as the new text may need glyphs the old one has not: the control
    // redraws on its new text, once and in the face it is to keep.
    text_ = text;
    apply_font();
    SetWindowTextW(window_, to_wide(text_).c_str());
}

std::string Win32ChildWindow::shown_text() const
{
    // Read from the window and not from text_, which does not follow what a user types.
    return window_ ? to_utf8(window_text(window_)) : "";
}

void Win32ChildWindow::take_font(const NativeFont& font)
{
    if (!window_) {
        return;
    }
    font_ = font;
    apply_font();
    if (IsWindowVisible(window_)) {
        InvalidateRect(window_, nullptr, TRUE);  // the colour may be all that changed
    }
}

void Win32ChildWindow::show(bool visible)
{
    if (window_) {
        ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
    }
}

bool Win32ChildWindow::on_screen() const
{
    return window_ && IsWindowVisible(window_);
}

// The system keeps a disabled form's controls from input along with it, and leaves their
// own enabled state alone.
void Win32ChildWindow::enable(bool enabled)
{
    if (window_) {
        EnableWindow(window_, enabled);
    }
}

void Win32ChildWindow::apply_font()
{
    // Nothing to choose again while font and text are the same. The code page counts too, as the
    // same bytes can stand for other characters under another one.
    if (font_handle_ && font_ == applied_font_ && text_ == chosen_for_ &&
        text_.code_page() == chosen_for_.code_page()) {
        return;
    }
    const std::wstring face = fonts_.face_for(font_, text_);
    chosen_for_ = text_;
    // A new text often keeps its face, and then no WM_SETFONT is sent. The text was recorded above
    // even so, which lets the next call stop at the first test.
    if (font_handle_ && face == face_ && font_ == applied_font_) {
        return;
    }
    HFONT font = fonts_.font_for(font_, face);
    if (!font) {
        return;
    }
    // Not redrawn here: its callers redraw it next (with its new text, or its colour too).
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    font_handle_ = font;
    face_ = face;
    applied_font_ = font_;
}

LRESULT Win32ChildWindow::message(UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Copied first: own_message may destroy the object, and WM_NCDESTROY clears window_ below
    // while the message still has to reach the system's procedure.
    HWND window = window_;
    const WNDPROC system = system_procedure_;
    if (const std::optional<LRESULT> result = own_message(message, wparam, lparam)) {
        return *result;  // `this` may be gone now
    }
    if (message == WM_NCDESTROY) {
        // Destroyed by the system along with its parent: the object stays, without a window.
        window_ = nullptr;
        // With the user data cleared and the procedure restored, nothing leads from the window
        // back to this object, and its destructor finds no window to destroy.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
    }
    return CallWindowProcW(system, window, message, wparam, lparam);
}

void place_in_tab_order(HWND window, HWND previous)
{
    // Tab order among siblings is their z-order, so a control with no predecessor goes to the top.
    HWND after = HWND_TOP;
    if (previous) {
        // A window cannot follow itself or one under another parent; it then stays where it is.
        if (previous == window || GetParent(previous) != GetParent(window)) {
            return;
        }
        after = previous;
    }
    // Often in place already, as controls are made in tab order; a move costs messages.
    HWND above = GetWindow(window, GW_HWNDPREV);
    // The topmost sibling has none above it, hence null for HWND_TOP. In the order A, B, C,
    // placing C after B changes nothing, while placing it after A makes the order A, C, B.
    if (above == (after == HWND_TOP ? nullptr : after)) {
        return;
    }
    SetWindowPos(window, after, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void set_tab_stop(HWND window, bool tab_stop)
{
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR wanted = tab_stop ? style | WS_TABSTOP : style & ~WS_TABSTOP;
    if (wanted != style) {
        SetWindowLongPtrW(window, GWL_STYLE, wanted);
    }
}

LRESULT CALLBACK control_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    auto* self = reinterpret_cast<Win32ChildWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) {
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return self->message(message, wparam, lparam);
}

}  // namespace platform::win32
