// NativeWindow on the Win32 API: a window of the form class for a form, the system's BUTTON
// and STATIC controls, subclassed, for its children.
#include "platform/backend/win32/win32_native_window.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/backend/win32/win32_callback_guard.h"
#include "platform/backend/win32/win32_font_choice.h"
#include "platform/backend/win32/win32_form_class.h"
#include "platform/backend/win32/win32_handles.h"
#include "platform/backend/win32/win32_text.h"
#include "platform/controls/native_window.h"
#include "platform/rtl/exception.h"

namespace platform {

namespace win32 {
namespace {

LRESULT CALLBACK control_procedure(HWND window, UINT message, WPARAM wparam,
                                   LPARAM lparam) noexcept;

constexpr DWORD form_style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

[[noreturn]] void fail_to_create(const char* what)
{
    throw Exception(AnsiString(std::string("native window: cannot create ") + what + " (error " +
                               std::to_string(GetLastError()) + ")"));
}

// The state the window shows lives in the system's window; what the system does not keep
// (the font asked for, the text in its code page, the colours as brushes) lives here. The
// window points back here through GWLP_USERDATA; a child's procedure is replaced by
// control_procedure, which handles what the system class does not and passes the rest on.
//
// A form's window is made on first need (its first control, its appearing, its owner, the
// focus, disabling), with the place, size and title the form has been given by then; until
// then its questions are answered from those. A form being loaded gets them before its
// controls, and a form window made in place costs the window system no move later (under
// Wine each move of a form is a round trip to the X server and the window manager, and one
// as it appears delays it).
class Win32NativeWindow final : public NativeWindow {
public:
    Win32NativeWindow(Kind kind, Win32NativeWindow* parent, NativeWindowEvents& events)
        : kind_(kind), events_(events)
    {
        if (kind_ == Kind::TopLevel) {
            brush_.reset(CreateSolidBrush(color_));
            return;
        }
        made_ = true;
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        const bool button = kind_ == Kind::Button;
        const DWORD style =
            WS_CHILD | (button ? WS_TABSTOP | BS_PUSHBUTTON : SS_LEFT | SS_NOPREFIX);
        // Child ids only have to differ among siblings; 1 and 2 are the dialog manager's
        // IDOK and IDCANCEL and stay unused.
        const auto id = static_cast<INT_PTR>(parent->next_child_id_++);
        window_ = CreateWindowExW(0, button ? L"BUTTON" : L"STATIC", L"", style, 0, 0, 0, 0,
                                  parent->window(), reinterpret_cast<HMENU>(id), instance, nullptr);
        if (!window_) {
            fail_to_create(button ? "a button" : "a label");
        }
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        system_procedure_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control_procedure)));
    }

    // Unhooks first, so that the messages destruction sends do not reach this object; if
    // the system destroyed the window already (with its parent), there is nothing to do.
    ~Win32NativeWindow() override
    {
        HWND window = std::exchange(window_, nullptr);
        if (!window) {
            return;
        }
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (system_procedure_) {
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system_procedure_));
        }
        DestroyWindow(window);
    }

    Win32NativeWindow(const Win32NativeWindow&) = delete;
    Win32NativeWindow& operator=(const Win32NativeWindow&) = delete;

    // The system's window; a form's is made now if it has not been. Null once the system has
    // destroyed it.
    HWND window()
    {
        if (!made_) {
            make_form_window();
        }
        return window_;
    }

    // Each child's window is unhooked and destroyed by its own object, before its parent's
    // takes any child still there along.
    void destroying_with_children() override {}

    // The object behind one of this backend's windows; null for any other window.
    static Win32NativeWindow* of(HWND window)
    {
        if (!window) {
            return nullptr;
        }
        const bool ours =
            FormClass::is_form(window) || GetWindowLongPtrW(window, GWLP_WNDPROC) ==
                                              reinterpret_cast<LONG_PTR>(control_procedure);
        return ours ? reinterpret_cast<Win32NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))
                    : nullptr;
    }

    void attach(HWND window)
    {
        window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    // A form's rectangle is its outer one, as SetWindowPos takes it; a child's is in its
    // parent's client area, as SetWindowPos takes that too. Each move costs the window system
    // work (under Wine, a form's costs a round trip to the X server), and a form being loaded
    // moves itself and each control once for each of the four coordinates: a window not on
    // the screen only keeps where it is to go, and goes there as it appears.
    void set_bounds(const NativeRect& bounds) override
    {
        if (gone()) {
            return;
        }
        if (!window_ || !IsWindowVisible(window_)) {
            pending_bounds_ = bounds;
        } else {
            pending_bounds_.reset();
            move_to(bounds);
        }
    }

    NativeRect bounds() const override
    {
        if (pending_bounds_) {
            return *pending_bounds_;
        }
        RECT rect{};
        if (!window_ || !GetWindowRect(window_, &rect)) {
            return {};
        }
        if (kind_ != Kind::TopLevel) {
            MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&rect), 2);
        }
        return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }

    NativeRect client_rect() const override
    {
        if (pending_bounds_) {
            return client_rect_for(*pending_bounds_);
        }
        RECT rect{};
        if (!window_ || !GetClientRect(window_, &rect)) {
            return {};
        }
        return {0, 0, rect.right, rect.bottom};
    }

    // The same text again costs the system a message and the window manager a title update
    // for nothing; a window starts with none.
    void set_text(const AnsiString& text) override
    {
        if (gone() || (text == text_ && text.code_page() == text_.code_page())) {
            return;
        }
        text_ = text;
        if (!window_) {
            return;  // the title of a form window still to be made
        }
        SetWindowTextW(window_, to_wide(text_).c_str());
        if (kind_ != Kind::TopLevel && has_font_) {
            apply_font();  // the new text may need glyphs the face has not
        }
    }

    std::string text_utf8() const override
    {
        if (!made_) {
            return to_utf8(to_wide(text_));
        }
        return window_ ? to_utf8(window_text(window_)) : "";
    }

    // Measured in the font the control draws with; a form's title is measured in the form's
    // font, as a control that takes its font from the form would show it.
    NativeRect text_extent() const override
    {
        HDC dc = gone() ? nullptr : measuring_dc();
        if (!dc) {
            return {};
        }
        FontHandle form_font;
        HFONT font = font_handle_.get();
        if (kind_ == Kind::TopLevel && has_font_) {
            form_font.reset(create_font(font_, choose_face(dc, font_, text_)));
            font = form_font.get();
        }
        SIZE size{};
        {
            std::optional<ScopedSelection> selected;
            if (font) {
                selected.emplace(dc, font);
            }
            const std::wstring text = window_ ? window_text(window_) : to_wide(text_);
            TEXTMETRICW metrics{};
            if (text.empty()) {
                size.cy = GetTextMetricsW(dc, &metrics) ? metrics.tmHeight : 0;
            } else if (!GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()),
                                              &size)) {
                size = {};
            }
        }
        return {0, 0, static_cast<int>(size.cx), static_cast<int>(size.cy)};
    }

    void set_visible(bool visible) override
    {
        if (visible ? !window() : !window_) {
            return;
        }
        if (kind_ == Kind::TopLevel) {
            // A form is activated and raised as it appears; its controls are in place before it
            // does. A form that is still to move moves as it appears, in the same call.
            if (visible) {
                EnumChildWindows(window_, place_child_with_form, 0);
            }
            if (visible && pending_bounds_) {
                const NativeRect bounds = *std::exchange(pending_bounds_, std::nullopt);
                SetWindowPos(window_, HWND_TOP, bounds.left, bounds.top, std::max(0, bounds.width),
                             std::max(0, bounds.height), SWP_SHOWWINDOW);
            } else {
                ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
            }
            return;
        }
        // A control of a form not on the screen appears with its form, placed and shown in
        // one move then: each move and each show costs the window system a round of messages.
        show_with_form_ = visible && !IsWindowVisible(GetParent(window_));
        if (show_with_form_) {
            return;
        }
        if (visible) {
            move_to_pending_bounds();
        }
        ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
    }

    bool is_visible() const override { return window_ && IsWindowVisible(window_); }

    // The system keeps a disabled form's children from input along with it, and leaves
    // their own enabled state alone.
    void set_enabled(bool enabled) override
    {
        // A form window is made enabled.
        if (HWND window = enabled ? window_ : this->window()) {
            EnableWindow(window, enabled);
        }
    }

    void set_font(const NativeFont& font) override
    {
        font_ = font;
        has_font_ = true;
        if (window_ && kind_ != Kind::TopLevel) {
            apply_font();
            if (IsWindowVisible(window_)) {
                InvalidateRect(window_, nullptr, TRUE);  // the colour may be all that changed
            }
        }
    }

    // A form paints its background in the colour; a label is transparent over its form,
    // and a push button keeps the system's face colour.
    void set_color(NativeColor color) override
    {
        if (kind_ != Kind::TopLevel || gone() || (color == color_ && brush_)) {
            return;
        }
        BrushHandle brush(CreateSolidBrush(color));
        if (!brush) {
            return;
        }
        color_ = color;
        brush_ = std::move(brush);
        if (window_) {
            RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
        }
    }

    // An owned window stays above its owner, and Wine tells the window manager it is a
    // dialog of it (WM_TRANSIENT_FOR). GWLP_HWNDPARENT of a top-level window is its owner.
    void set_modal_owner(NativeWindow* owner) override
    {
        if (kind_ != Kind::TopLevel || !window()) {
            return;
        }
        const auto* other = dynamic_cast<const Win32NativeWindow*>(owner);
        HWND owner_window = other && other != this ? other->window_ : nullptr;
        SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_window));
    }

    void set_focus() override
    {
        if (!window()) {
            return;
        }
        switch (kind_) {
            case Kind::TopLevel: {
                // Each call costs the window system requests even when it changes nothing,
                // and a form that has just appeared is the foreground and active one already.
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
                break;
            }
            case Kind::Button:
                SetFocus(window_);
                break;
            case Kind::Label:
                break;
        }
    }

    bool has_focus() const override
    {
        if (!window_) {
            return false;
        }
        return kind_ == Kind::TopLevel ? GetActiveWindow() == window_ : GetFocus() == window_;
    }

    // Tab and Shift+Tab follow the children's z-order, so the tab order is kept there.
    void set_tab_order_after(NativeWindow* previous) override
    {
        if (!window_ || kind_ == Kind::TopLevel) {
            return;
        }
        HWND after = HWND_TOP;
        if (previous) {
            const auto* other = dynamic_cast<const Win32NativeWindow*>(previous);
            if (!other || other == this || !other->window_ ||
                GetParent(other->window_) != GetParent(window_)) {
                return;
            }
            after = other->window_;
        }
        // Often in place already, as controls are made in tab order; a move costs messages.
        HWND above = GetWindow(window_, GW_HWNDPREV);
        if (above == (after == HWND_TOP ? nullptr : after)) {
            return;
        }
        SetWindowPos(window_, after, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }

    // Out of the tab order a button still takes the focus when clicked, only Tab passes it
    // by; a label never takes it.
    void set_tab_stop(bool tab_stop) override
    {
        if (!window_ || kind_ != Kind::Button) {
            return;
        }
        const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
        const LONG_PTR wanted = tab_stop ? style | WS_TABSTOP : style & ~WS_TABSTOP;
        if (wanted != style) {
            SetWindowLongPtrW(window_, GWL_STYLE, wanted);
        }
    }

    // What the form does with a message; nothing when the system's default handling is to
    // do it.
    std::optional<LRESULT> form_message(UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    LRESULT control_message(UINT message, WPARAM wparam, LPARAM lparam) noexcept;

private:
    // Made and destroyed since: nothing is left to show or ask.
    bool gone() const { return made_ && !window_; }

    void make_form_window()
    {
        made_ = true;
        int left = CW_USEDEFAULT;
        int top = CW_USEDEFAULT;
        int width = CW_USEDEFAULT;
        int height = CW_USEDEFAULT;
        if (pending_bounds_) {
            const NativeRect bounds = *std::exchange(pending_bounds_, std::nullopt);
            left = bounds.left;
            top = bounds.top;
            width = std::max(0, bounds.width);
            height = std::max(0, bounds.height);
        }
        // WM_NCCREATE stores the back pointer, so messages sent during creation find it.
        if (!CreateWindowExW(0, FormClass::name(), to_wide(text_).c_str(), form_style, left, top,
                             width, height, nullptr, nullptr, GetModuleHandleW(nullptr), this)) {
            fail_to_create("a form window");
        }
    }

    void move_to_pending_bounds()
    {
        if (pending_bounds_) {
            move_to(*std::exchange(pending_bounds_, std::nullopt));
        }
    }

    // A form's controls are placed, and those waiting for it shown, before it appears.
    static BOOL CALLBACK place_child_with_form(HWND window, LPARAM) noexcept
    {
        Win32NativeWindow* child = of(window);
        if (!child || (!child->pending_bounds_ && !child->show_with_form_)) {
            return TRUE;
        }
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        NativeRect bounds{};
        if (child->pending_bounds_) {
            bounds = *std::exchange(child->pending_bounds_, std::nullopt);
        } else {
            flags |= SWP_NOMOVE | SWP_NOSIZE;
        }
        if (std::exchange(child->show_with_form_, false)) {
            flags |= SWP_SHOWWINDOW;
        }
        SetWindowPos(window, nullptr, bounds.left, bounds.top, std::max(0, bounds.width),
                     std::max(0, bounds.height), flags);
        return TRUE;
    }

    void move_to(const NativeRect& bounds)
    {
        SetWindowPos(window_, nullptr, bounds.left, bounds.top, std::max(0, bounds.width),
                     std::max(0, bounds.height), SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The client area the window will have at `outer`: what its frame leaves of it.
    NativeRect client_rect_for(const NativeRect& outer) const
    {
        RECT frame{};
        if (window_) {
            AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                               FALSE, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
        } else {
            AdjustWindowRectEx(&frame, form_style, FALSE, 0);
        }
        const int frame_width = static_cast<int>(frame.right - frame.left);
        const int frame_height = static_cast<int>(frame.bottom - frame.top);
        return {0, 0, std::max(0, outer.width - frame_width),
                std::max(0, outer.height - frame_height)};
    }

    // The face is chosen for the text as well as the font: see win32_font_choice.h.
    // Choosing probes the system's fonts, so it is done again only for another font or text.
    void apply_font()
    {
        if (font_handle_ && font_ == applied_font_ && text_ == chosen_for_ &&
            text_.code_page() == chosen_for_.code_page()) {
            return;
        }
        const std::wstring face = choose_face(measuring_dc(), font_, text_);
        chosen_for_ = text_;
        if (font_handle_ && face == face_ && font_ == applied_font_) {
            return;
        }
        FontHandle font(create_font(font_, face));
        if (!font) {
            return;
        }
        // A control not on the screen has nothing to redraw yet.
        SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()),
                     IsWindowVisible(window_));
        font_handle_ = std::move(font);  // the control has let go of the old one
        face_ = face;
        applied_font_ = font_;
    }

    // Where text is measured and faces probed: a memory DC of the screen measures as the
    // window's own DC would, without asking the window system for its visible region. Each
    // DC costs the window system a graphics context, so a form makes one, on first need, for
    // itself and its controls.
    HDC measuring_dc() const
    {
        if (kind_ != Kind::TopLevel) {
            const Win32NativeWindow* parent = of(GetParent(window_));
            return parent ? parent->measuring_dc() : nullptr;
        }
        if (!measuring_dc_) {
            measuring_dc_.reset(CreateCompatibleDC(nullptr));
        }
        return measuring_dc_.get();
    }

    // One of this form's children, or null.
    Win32NativeWindow* child(LPARAM handle, Kind kind) const
    {
        HWND window = reinterpret_cast<HWND>(handle);
        Win32NativeWindow* found = window && GetParent(window) == window_ ? of(window) : nullptr;
        return found && found->kind_ == kind ? found : nullptr;
    }

    Kind kind_;
    NativeWindowEvents& events_;
    HWND window_ = nullptr;
    bool made_ = false;                         // a form's window is made on first need
    std::optional<NativeRect> pending_bounds_;  // where a window not on the screen is to go
    bool show_with_form_ = false;               // a control to be shown when its form is
    WNDPROC system_procedure_ = nullptr;        // a child's class procedure, which it was made with
    AnsiString text_;
    NativeFont font_;
    bool has_font_ = false;
    NativeFont applied_font_;
    AnsiString chosen_for_;  // the text the face was chosen for
    std::wstring face_;
    FontHandle font_handle_;
    NativeColor color_ = GetSysColor(COLOR_BTNFACE);
    BrushHandle brush_;                      // a form's background
    mutable MemoryDc measuring_dc_;          // a form's, see measuring_dc
    HWND focus_when_deactivated_ = nullptr;  // a form's child that had the focus
    int next_child_id_ = 100;
};

std::optional<LRESULT> Win32NativeWindow::form_message(UINT message, WPARAM wparam,
                                                       LPARAM lparam) noexcept
{
    switch (message) {
        // The frame's close box, Alt+F4 and the system menu only ask; the control decides.
        // A disabled form takes no input, and that request is input too.
        case WM_CLOSE:
            if (IsWindowEnabled(window_)) {
                call_from_system("form close request",
                                 [this] { events_.native_close_requested(); });
            }
            return 0;

        // Mouse clicks, Space (the button's own handling) and Enter (control_message) all
        // arrive here once a click. The handler may destroy this form: nothing touches
        // `this` after it.
        case WM_COMMAND:
            if (HIWORD(wparam) == BN_CLICKED) {
                if (Win32NativeWindow* button = child(lparam, Kind::Button)) {
                    call_from_system("button click",
                                     [button] { button->events_.native_clicked(); });
                    return 0;
                }
            }
            break;

        // A label draws its text straight onto the form's colour, in its font's colour.
        case WM_CTLCOLORSTATIC:
            if (Win32NativeWindow* label = child(lparam, Kind::Label)) {
                const auto dc = reinterpret_cast<HDC>(wparam);
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, label->font_.color);
                return reinterpret_cast<LRESULT>(brush_.get());
            }
            break;

        // What shows around a push button's face.
        case WM_CTLCOLORBTN:
            if (child(lparam, Kind::Button)) {
                return reinterpret_cast<LRESULT>(brush_.get());
            }
            break;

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

        // The destructor unhooks the window before destroying it, so this is someone else
        // destroying it (DestroyWindow from elsewhere in the process), with no WM_CLOSE first.
        case WM_NCDESTROY:
            window_ = nullptr;
            call_from_system("form destroyed from outside", [this] { events_.native_destroyed(); });
            break;

        default:
            break;
    }
    return std::nullopt;
}

LRESULT Win32NativeWindow::control_message(UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    HWND window = window_;
    const WNDPROC system = system_procedure_;
    if (kind_ == Kind::Button) {
        switch (message) {
            // Enter on a focused button clicks it, once a key press. The dialog manager
            // (IsDialogMessage) would otherwise take Enter for the form's default button;
            // asking for the message brings it here instead, and only here.
            case WM_GETDLGCODE: {
                LRESULT code = CallWindowProcW(system, window, message, wparam, lparam);
                const auto* key = reinterpret_cast<const MSG*>(lparam);
                if (key && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
                    (key->wParam == VK_RETURN)) {
                    code |= DLGC_WANTMESSAGE;
                }
                return code;
            }
            case WM_KEYDOWN:
                if (wparam == VK_RETURN) {
                    const bool repeat = (lparam & 0x40000000) != 0;
                    const bool modified = GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0;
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
    }
    if (message == WM_NCDESTROY) {
        // Destroyed by the system along with its parent: the object stays, without a window.
        window_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
    }
    return CallWindowProcW(system, window, message, wparam, lparam);
}

LRESULT CALLBACK control_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    auto* self = reinterpret_cast<Win32NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) {
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return self->control_message(message, wparam, lparam);
}

}  // namespace

LRESULT CALLBACK form_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        if (auto* self = static_cast<Win32NativeWindow*>(create->lpCreateParams)) {
            self->attach(window);
        }
    }
    auto* self = reinterpret_cast<Win32NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        if (const std::optional<LRESULT> result = self->form_message(message, wparam, lparam)) {
            return *result;
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace win32

std::unique_ptr<NativeWindow> NativeWindow::create(Kind kind, NativeWindow* parent,
                                                   NativeWindowEvents& events)
{
    using win32::Win32NativeWindow;
    if (!win32::FormClass::registered()) {
        throw Exception(AnsiString("native window: no native application exists yet"));
    }
    if (kind == Kind::TopLevel) {
        return std::make_unique<Win32NativeWindow>(kind, nullptr, events);
    }
    auto* parent_window = dynamic_cast<Win32NativeWindow*>(parent);
    if (!parent_window || !parent_window->window()) {
        throw Exception(AnsiString(kind == Kind::Button
                                       ? "native window: a button needs a parent window, got none"
                                       : "native window: a label needs a parent window, got none"));
    }
    return std::make_unique<Win32NativeWindow>(kind, parent_window, events);
}

}  // namespace platform
