#pragma once

#include <optional>
#include <string>

#include "controls/native_control.h"
#include "win32_font_source.h"
#include "win32_handles.h"
#include "win32_window.h"

namespace platform::win32 {

// What every control of this backend keeps and does: one of the system's control classes
// (BUTTON, STATIC), subclassed. It is made on its parent with its final rectangle, text and
// font, visible at once where its parent is not shown yet (so it shows with it, at no cost
// of its own), else shown once its font is set. Its procedure is replaced by one that
// handles what the system class does not and passes the rest on. Win32Control takes
// NativeWindow's calls on it.
class Win32ChildWindow : public Win32Window {
public:
    // The object behind one of this backend's controls; null for any other window.
    static Win32ChildWindow* of(HWND window);

    // What the control answers when its parent is sent a message about it (WM_COMMAND,
    // WM_NOTIFY, any WM_CTLCOLOR*), the parent's background brush given; nothing where the
    // parent's default is to answer. The answer may destroy the parent.
    virtual std::optional<LRESULT> reflected(UINT message, WPARAM wparam, LPARAM lparam,
                                             HBRUSH parent_brush) noexcept;

protected:
    // The control's fonts come from `fonts`, which outlives it and keeps them.
    Win32ChildWindow(const wchar_t* system_class, DWORD style, Win32Window& parent,
                     const NativeWindowState& state, const FontSource& fonts);
    // Unhooks first, so that the messages destruction sends do not reach this object; if
    // the system destroyed the window already (with its parent), there is nothing to do.
    virtual ~Win32ChildWindow();

    // What the control does with a message before its system class; nothing when the class
    // is to have it. It may destroy the control.
    virtual std::optional<LRESULT> own_message(UINT message, WPARAM wparam, LPARAM lparam) noexcept;

    void move(const NativeRect& bounds);
    NativeRect place() const;
    void show_text(const AnsiString& text);
    std::string shown_text() const;
    void take_font(const NativeFont& font);
    void show(bool visible);
    bool on_screen() const;
    void enable(bool enabled);
    const NativeFont& font() const { return font_; }
    WNDPROC system_procedure() const { return system_procedure_; }

private:
    friend LRESULT CALLBACK control_procedure(HWND, UINT, WPARAM, LPARAM) noexcept;
    LRESULT message(UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    // The face is chosen for the text as well as the font: see win32_font_choice.h.
    // Choosing probes the system's fonts, so it is done again only for another font or text.
    // The control is not redrawn: that is the caller's.
    void apply_font();

    WNDPROC system_procedure_ = nullptr;  // the class procedure the window was made with
    const FontSource& fonts_;
    AnsiString text_;  // in its code page, which the face is chosen for
    NativeFont font_;
    NativeFont applied_font_;
    AnsiString chosen_for_;  // the text the face was chosen for
    std::wstring face_;
    HFONT font_handle_ = nullptr;  // fonts_'s, shared with every control drawn in it
};

LRESULT CALLBACK control_procedure(HWND window, UINT message, WPARAM wparam,
                                   LPARAM lparam) noexcept;

// The calls every kind of control takes alike.
template <class Interface>
class Win32Child : public Interface, public Win32ChildWindow {
public:
    void set_bounds(const NativeRect& bounds) override { move(bounds); }
    NativeRect bounds() const override { return place(); }
    void set_text(const AnsiString& text) override { show_text(text); }
    std::string text_utf8() const override { return shown_text(); }
    void set_font(const NativeFont& font) override { take_font(font); }
    void set_visible(bool visible) override { show(visible); }
    bool is_visible() const override { return on_screen(); }
    void set_enabled(bool enabled) override { enable(enabled); }

protected:
    using Win32ChildWindow::Win32ChildWindow;
};

// Where `window` goes in its parent's tab order: right after `previous` (a sibling), or
// first when that is null. Tab and Shift+Tab follow the controls' z-order, so the order is
// kept there.
void place_in_tab_order(HWND window, HWND previous);
void set_tab_stop(HWND window, bool tab_stop);
// Gives `control` the focus if its form is the active window; on a form that is not,
// SetFocus would activate the form, so the control is kept as the one the form focuses once
// it is active (win32_form.cpp).
void focus_control(HWND control);

// The calls every control that takes the focus takes alike. Out of the tab order a control
// still takes the focus when clicked; only Tab passes it by.
template <class Interface>
class Win32Control : public Win32Child<Interface> {
public:
    void set_focus() override
    {
        if (window_) {
            focus_control(window_);
        }
    }
    bool has_focus() const override { return window_ && GetFocus() == window_; }
    void set_tab_stop(bool tab_stop) override
    {
        if (window_) {
            win32::set_tab_stop(window_, tab_stop);
        }
    }
    void set_tab_order_after(NativeControl* previous) override
    {
        if (window_) {
            place_in_tab_order(window_, previous ? handle_of(*previous) : nullptr);
        }
    }

protected:
    // A control made with a tab stop has the style's, which the dialog manager goes by.
    Win32Control(const wchar_t* system_class, DWORD style, Win32Window& parent,
                 const NativeControlState& state, const FontSource& fonts)
        : Win32Child<Interface>(system_class, style | (state.tab_stop ? WS_TABSTOP : 0), parent,
                                state, fonts)
    {
    }

    using Win32ChildWindow::window_;
};

}  // namespace platform::win32
