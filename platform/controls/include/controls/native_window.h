#pragma once

#include <cstdint>
#include <string>

#include "rtl/ansi_string.h"

namespace platform {

// What the toolkit-free controls need of the toolkit's windows. Each kind of control has a
// native interface of its own (native_form.h, native_button.h, native_label.h) derived from
// NativeWindow; each backend (backend/qt, backend/win32, and tests/backend for the tests)
// implements one class a kind, made by its NativeFactory (native_factory.h).
//
// A window calls back into its control through the kind's *Events interface, from inside
// the toolkit's event dispatch. Those calls are noexcept: no exception may unwind through
// the toolkit's frames, so the controls run what they do there inside
// TApplication::dispatch, the one guard at that boundary, and a backend needs none.

struct NativeRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const NativeRect&, const NativeRect&) = default;
};

struct NativeSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const NativeSize&, const NativeSize&) = default;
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
    NativeColor color = 0;  // of the text
    friend bool operator==(const NativeFont&, const NativeFont&) = default;
};

// Everything a window shows, given when it is made, so that it is made in place once:
// a window moved, retitled or shown after it is made costs the window system a round of
// messages each time (under Wine, a trip to the X server for a form).
struct NativeWindowState {
    // A form: its outer rectangle on the screen, frame included. A control: its rectangle
    // in its parent's client area.
    NativeRect bounds;
    AnsiString text;  // a form's title, a control's caption; in its own code page
    NativeFont font;
    // A control made visible under a form not shown yet shows along with the form.
    bool visible = true;
    // A disabled window takes no mouse or keyboard input; a form's controls neither.
    bool enabled = true;
};

// Calls from a native window back into its control with state the user changed on the
// screen, which the control takes as its own without pushing it back down: the one way such
// state comes back. A kind whose window the user changes derives its *Events from it.
class NativeWindowEvents {
public:
    // The window stands at `bounds` now, as bounds() reports it: the user or the window
    // system moved or sized it. A set_bounds of the control's own may be reported as well,
    // with the bounds it set.
    virtual void native_bounds_changed(const NativeRect& bounds) noexcept = 0;

protected:
    ~NativeWindowEvents() = default;
};

// What every kind of native window does. The window exists from the moment the factory
// returns it until it is destroyed; destroying a window destroys the toolkit's windows
// under it along with it, so that destroying their NativeWindows afterwards only lets go
// of what is gone. Every call is made on the GUI thread, while the NativeApplication lives.
class NativeWindow {
public:
    virtual ~NativeWindow() { --live_count_; }
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    // How many native windows exist now, of every kind: what a leak check counts.
    static long live_count() { return live_count_; }

    // As in NativeWindowState. bounds() is where the window is now: a form the user moved
    // is where they left it.
    virtual void set_bounds(const NativeRect& bounds) = 0;
    virtual NativeRect bounds() const = 0;

    // The backend converts from the text's own code page.
    virtual void set_text(const AnsiString& text) = 0;
    // The text as the window shows it, in UTF-8 (for tests and accessibility).
    virtual std::string text_utf8() const = 0;

    virtual void set_font(const NativeFont& font) = 0;

    virtual void set_visible(bool visible) = 0;
    // Whether it is on the screen: shown itself, and its form too.
    virtual bool is_visible() const = 0;
    virtual void set_enabled(bool enabled) = 0;

protected:
    NativeWindow() { ++live_count_; }

private:
    inline static long live_count_ = 0;  // native windows live on the GUI thread only
};

}  // namespace platform
