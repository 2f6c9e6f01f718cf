#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/ansi_string.h"

namespace platform {

// What the toolkit-free controls need from a native window. Each backend (backend/qt,
// backend/win32) defines NativeWindow::create; the build compiles exactly one of them.

struct NativeRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const NativeRect&, const NativeRect&) = default;
};

// 0x00BBGGRR, as the system's colour values are written.
using NativeColor = std::uint32_t;

struct NativeFont {
    std::string face;       // wanted face; the backend substitutes the system's sans-serif
    int pixel_height = 11;  // character height in pixels, leading excluded
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    NativeColor color = 0;
    friend bool operator==(const NativeFont&, const NativeFont&) = default;
};

// Calls from the native window back into its control. They arrive on the GUI thread from
// inside the toolkit's event dispatch; the control must not let an exception escape them.
class NativeWindowEvents {
public:
    virtual void native_clicked() {}
    // The user asked the frame to close (its close button, Alt+F4). The window stays open:
    // the control decides what closing means.
    virtual void native_close_requested() {}
    // The window system changed the frame around a top-level window (it was framed by the
    // window manager, say); the backend has refitted the client area already.
    virtual void native_frame_changed() {}
    // The window system destroyed a top-level window without asking (another program did):
    // it is gone from the screen for good. The control must end what the window was for.
    virtual void native_destroyed() {}

protected:
    ~NativeWindowEvents() = default;
};

class NativeWindow {
public:
    enum class Kind {
        TopLevel,  // a form: a framed window; bounds are the outer rectangle, frame included
        Button,    // push button: mouse click, Space, or Enter while focused each click once
        Label,     // static text: no focus, no input, transparent over its parent's colour
    };

    // `parent` is null for TopLevel and required for the others; children are placed in the
    // parent's client area. The returned window is not shown. A child made while its parent
    // is not shown may show along with the parent, so the caller says with set_visible what
    // the child is to do before the parent shows. `events` must outlive the window.
    static std::unique_ptr<NativeWindow> create(Kind kind, NativeWindow* parent,
                                                NativeWindowEvents& events);

    virtual ~NativeWindow() { --live_count_; }
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    // How many native windows exist now, of every kind: what a leak check counts.
    static long live_count() { return live_count_; }

    // Says that the windows under this one are about to be destroyed, and then this one: a
    // backend whose windows take their children with them may leave the children's to go
    // with this window instead of destroying each on its own.
    virtual void destroying_with_children() = 0;

    // TopLevel: outer rectangle on the screen, frame included. Child: rectangle in the
    // parent's client area.
    virtual void set_bounds(const NativeRect& bounds) = 0;
    virtual NativeRect bounds() const = 0;
    // Size of the client area, which children are placed in.
    virtual NativeRect client_rect() const = 0;

    // Title of a TopLevel, text of a Button or Label. The backend converts from the text's
    // own code page.
    virtual void set_text(const AnsiString& text) = 0;
    // The text as the window shows it, in UTF-8 (for tests and accessibility).
    virtual std::string text_utf8() const = 0;

    // Width and height the window's text takes in its font, on one line (left and top are
    // 0). For controls that fit themselves to their text.
    virtual NativeRect text_extent() const = 0;

    virtual void set_visible(bool visible) = 0;
    virtual bool is_visible() const = 0;
    // A disabled window takes no mouse or keyboard input; for a TopLevel that includes its
    // children.
    virtual void set_enabled(bool enabled) = 0;
    virtual void set_font(const NativeFont& font) = 0;
    virtual void set_color(NativeColor color) = 0;

    // For a TopLevel about to be shown modally: keeps it above `owner` and tells the window
    // system and assistive tools it is a modal dialog of it. Null makes it an ordinary
    // window again.
    virtual void set_modal_owner(NativeWindow* owner) = 0;

    // Keyboard focus. For a TopLevel, set_focus makes it the active window.
    virtual void set_focus() = 0;
    virtual bool has_focus() const = 0;
    // Puts this window right after `previous` in its TopLevel's tab order (null: first).
    virtual void set_tab_order_after(NativeWindow* previous) = 0;
    virtual void set_tab_stop(bool tab_stop) = 0;

protected:
    NativeWindow() { ++live_count_; }

private:
    inline static long live_count_ = 0;  // native windows live on the GUI thread only
};

}  // namespace platform
