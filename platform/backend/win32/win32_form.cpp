#include "win32_form.h"

#include <algorithm>
#include <string>
#include <utility>

#include "rtl/exception.h"
#include "win32_control.h"
#include "win32_factory.h"
#include "win32_form_class.h"
#include "win32_text.h"

namespace platform::win32 {

// WM_NCCREATE stores the back pointer, so messages sent during creation find it.
Win32Form::Win32Form(const NativeFormState& state, NativeFormEvents& events)
    : events_(events), color_(state.color), brush_(CreateSolidBrush(state.color))
{
    const DWORD style = form_style | (state.enabled ? 0 : WS_DISABLED);
    if (!CreateWindowExW(0, FormClass::name(), to_wide(state.text).c_str(), style,
                         state.bounds.left, state.bounds.top, std::max(0, state.bounds.width),
                         std::max(0, state.bounds.height), nullptr, nullptr,
                         GetModuleHandleW(nullptr), this)) {
        throw Exception(AnsiString("native window: cannot create a form window (error " +
                                   std::to_string(GetLastError()) + ")"));
    }
}

namespace {

BOOL CALLBACK leave_form_to_system(HWND window, LPARAM) noexcept
{
    if (FormClass::is_form(window)) {
        if (auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            form->leave_window_to_system();
        }
    }
    return TRUE;
}

}  // namespace

void leave_forms_to_system()
{
    EnumThreadWindows(GetCurrentThreadId(), leave_form_to_system, 0);
}

Win32Form::~Win32Form()
{
    HWND window = std::exchange(window_, nullptr);
    if (window) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (!left_to_system_) {
            DestroyWindow(window);
        }
    }
}

// Each move costs the window system work (under Wine, a round trip to the X server).
void Win32Form::set_bounds(const NativeRect& bounds)
{
    if (window_) {
        SetWindowPos(window_, nullptr, bounds.left, bounds.top, std::max(0, bounds.width),
                     std::max(0, bounds.height), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

NativeRect Win32Form::bounds() const
{
    RECT rect{};
    if (!window_ || !GetWindowRect(window_, &rect)) {
        return {};
    }
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void Win32Form::set_text(const AnsiString& text)
{
    if (window_) {
        SetWindowTextW(window_, to_wide(text).c_str());
    }
}

std::string Win32Form::text_utf8() const
{
    return window_ ? to_utf8(window_text(window_)) : "";
}

// A form draws no text of its own; its controls are given their fonts.
void Win32Form::set_font(const NativeFont&) {}

// Shown, a form is activated and raised; its controls are in place before it appears.
void Win32Form::set_visible(bool visible)
{
    if (window_) {
        ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
    }
}

bool Win32Form::is_visible() const
{
    return window_ && IsWindowVisible(window_);
}

// The system keeps the mouse from a disabled form's controls along with it; the message loop
// keeps the keys from them.
void Win32Form::set_enabled(bool enabled)
{
    if (window_) {
        EnableWindow(window_, enabled);
    }
}

NativeSize Win32Form::client_size() const
{
    RECT rect{};
    if (!window_ || !GetClientRect(window_, &rect)) {
        return {};
    }
    return {rect.right, rect.bottom};
}

// The same colour again costs nothing: a repaint of the form and its controls is all a new
// one costs.
void Win32Form::set_color(NativeColor color)
{
    if (!window_ || color == color_) {
        return;
    }
    BrushHandle brush(CreateSolidBrush(color));
    if (!brush) {
        return;
    }
    color_ = color;
    brush_ = std::move(brush);
    RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Each call costs the window system requests even when it changes nothing, and a form that
// has just appeared is the foreground and active one already.
void Win32Form::activate()
{
    if (!window_) {
        return;
    }
    if (GetForegroundWindow() != window_) {
        SetForegroundWindow(window_);
    }
    if (GetActiveWindow() != window_) {
        SetActiveWindow(window_);
    }
    HWND focus = GetFocus();
    if (focus != window_ && !IsChild(window_, focus)) {
        SetFocus(window_);
    }
}

bool Win32Form::is_active() const
{
    return window_ && GetActiveWindow() == window_;
}

// An owned window stays above its owner, and Wine tells the window manager it is a dialog
// of it (WM_TRANSIENT_FOR). GWLP_HWNDPARENT of a top-level window is its owner.
void Win32Form::set_modal_owner(NativeForm* owner)
{
    if (!window_) {
        return;
    }
    HWND owner_window = owner && owner != this ? handle_of(*owner) : nullptr;
    SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_window));
}

void focus_control(HWND control)
{
    HWND root = GetAncestor(control, GA_ROOT);
    if (root && root != GetActiveWindow() && FormClass::is_form(root)) {
        if (auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(root, GWLP_USERDATA))) {
            form->focus_when_deactivated_ = control;
            return;
        }
    }
    SetFocus(control);
}

namespace {

// The control a message to its parent is about: WM_COMMAND and every WM_CTLCOLOR* name it in
// lparam, WM_NOTIFY in the header lparam points to; null for any other message (and for a
// WM_COMMAND from a menu or an accelerator).
HWND named_child(UINT message, LPARAM lparam)
{
    if (message == WM_COMMAND || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)) {
        return reinterpret_cast<HWND>(lparam);
    }
    if (message == WM_NOTIFY && lparam) {
        return reinterpret_cast<const NMHDR*>(lparam)->hwndFrom;
    }
    return nullptr;
}

}  // namespace

std::optional<LRESULT> Win32Form::form_message(UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
        // The frame's close box, Alt+F4 and the system menu only ask; the control decides.
        case WM_CLOSE:
            events_.native_close_requested();
            return 0;

        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(window_, &client);
            FillRect(reinterpret_cast<HDC>(wparam), &client, brush_.get());
            return 1;
        }

        // As a dialog does: the control that had the focus when the form was left gets it
        // back when the form is active again (the default would focus the form itself).
        case WM_ACTIVATE:
            if (LOWORD(wparam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                focus_when_deactivated_ = IsChild(window_, focus) ? focus : nullptr;
            } else if (focus_when_deactivated_ && IsChild(window_, focus_when_deactivated_) &&
                       IsWindowVisible(focus_when_deactivated_) &&
                       IsWindowEnabled(focus_when_deactivated_)) {
                SetFocus(focus_when_deactivated_);
                return 0;
            }
            break;

        // Moved to a screen of another resolution, or the screen's scale changed: the form
        // scales its controls and takes the rectangle the system suggests (the program is
        // aware of each monitor's resolution, so the system stretches nothing itself).
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            events_.native_resolution_changed(LOWORD(wparam), {suggested->left, suggested->top,
                                                               suggested->right - suggested->left,
                                                               suggested->bottom - suggested->top});
            return 0;
        }

        // Moved or sized, by the user dragging its frame or by anyone else: the control
        // follows. Where a minimized window stands is the system's affair, not the user's.
        case WM_WINDOWPOSCHANGED: {
            const auto* position = reinterpret_cast<const WINDOWPOS*>(lparam);
            constexpr UINT unchanged = SWP_NOMOVE | SWP_NOSIZE;
            if ((position->flags & unchanged) != unchanged && !IsIconic(window_)) {
                events_.native_bounds_changed(bounds());
            }
            break;
        }

        // The destructor unhooks the window before destroying it, so this is someone else
        // destroying it (DestroyWindow from elsewhere in the process), with no WM_CLOSE first.
        case WM_NCDESTROY:
            window_ = nullptr;
            events_.native_destroyed();
            break;

        default:
            // What a control's window asks its parent for, answered by the control: a click,
            // a notification, the colours it paints in. The answer may destroy this form:
            // nothing touches `this` after it.
            if (HWND child = named_child(message, lparam); child && GetParent(child) == window_) {
                if (Win32ChildWindow* control = Win32ChildWindow::of(child)) {
                    if (const std::optional<LRESULT> answer =
                            control->reflected(message, wparam, lparam, brush_.get())) {
                        return answer;
                    }
                }
            }
            break;
    }
    return std::nullopt;
}

LRESULT CALLBACK form_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        if (auto* self = static_cast<Win32Form*>(create->lpCreateParams)) {
            self->window_ = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    auto* self = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        if (const std::optional<LRESULT> result = self->form_message(message, wparam, lparam)) {
            return *result;
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

std::unique_ptr<NativeForm> Win32Factory::create_form(const NativeFormState& state,
                                                      NativeFormEvents& events)
{
    return std::make_unique<Win32Form>(state, events);
}

}  // namespace platform::win32
