#pragma once

#include <optional>

#include "controls/native_form.h"
#include "win32_handles.h"
#include "win32_window.h"

namespace platform::win32 {

// The style of every form: a framed, sizable window that leaves its controls out of its own
// painting.
inline constexpr DWORD form_style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// The window procedure of every form (the class in win32_form_class.h registers it). A
// window of the class without a form behind it gets the system's default handling. It lets
// no exception out: the controls' callbacks it makes do not throw.
LRESULT CALLBACK form_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// At the process's end: every form of this thread leaves its window for the system to
// destroy as the process goes, which it does at once, instead of destroying it itself.
void leave_forms_to_system();

// A form: a window of the form class, made in place with its final rectangle and title
// (under Wine each move of a form is a round trip to the X server and the window manager).
// Its bounds are its outer rectangle, as SetWindowPos takes it; on WM_DPICHANGED it hands the
// new resolution and the suggested rectangle to its control. It paints its background in
// its colour, and gives its controls what they ask their parent for when they paint.
class Win32Form final : public NativeForm, public Win32Window {
public:
    Win32Form(const NativeFormState& state, NativeFormEvents& events);
    // Unhooks first, so that the messages destruction sends do not reach this object; the
    // system destroys the controls' windows along with the form's, and the form's too once
    // it is left to the system.
    ~Win32Form() override;

    // Its window is then the system's to destroy (see leave_forms_to_system).
    void leave_window_to_system() { left_to_system_ = true; }

    void set_bounds(const NativeRect& bounds) override;
    NativeRect bounds() const override;
    void set_text(const AnsiString& text) override;
    std::string text_utf8() const override;
    void set_font(const NativeFont& font) override;
    void set_visible(bool visible) override;
    bool is_visible() const override;
    void set_enabled(bool enabled) override;

    NativeSize client_size() const override;
    void set_color(NativeColor color) override;
    void activate() override;
    bool is_active() const override;
    void set_modal_owner(NativeForm* owner) override;

private:
    friend LRESULT CALLBACK form_procedure(HWND, UINT, WPARAM, LPARAM) noexcept;
    friend void focus_control(HWND control);
    // What the form does with a message; nothing when the system's default handling is to
    // do it.
    std::optional<LRESULT> form_message(UINT message, WPARAM wparam, LPARAM lparam) noexcept;

    NativeFormEvents& events_;
    bool left_to_system_ = false;
    NativeColor color_;
    BrushHandle brush_;  // the background
    // The control that had the focus, or that was given it, while the form was not active.
    HWND focus_when_deactivated_ = nullptr;
};

}  // namespace platform::win32
