#pragma once

#include "controls/native_window.h"

namespace platform {

struct NativeFormState : NativeWindowState {
    NativeColor color = 0;  // of the client area, which shows through labels
};

// Calls from a form's native window back into its control (see native_window.h); a move or
// a resize by the user comes as native_bounds_changed.
class NativeFormEvents : public NativeWindowEvents {
public:
    // The user asked the frame to close (its close button, Alt+F4). The window stays open:
    // the control decides what closing means. A disabled form may be asked too where the
    // window system lets the user (a window manager's close under X11); Win32 asks none.
    virtual void native_close_requested() noexcept = 0;
    // The window system destroyed the window without asking (another program did): it is
    // gone from the screen for good. The control must end what the window was for.
    virtual void native_destroyed() noexcept = 0;
    // The window is now on a screen of `pixels_per_inch` (it moved to another monitor, or
    // the monitor's scale changed). `suggested` is the outer rectangle the window system
    // proposes for it there; the window keeps its old bounds until the control sets them.
    virtual void native_resolution_changed(int pixels_per_inch,
                                           const NativeRect& suggested) noexcept = 0;

protected:
    ~NativeFormEvents() = default;
};

// A form: a framed top-level window, made hidden, its controls in its client area. Its
// bounds are the outer rectangle, frame included; the backend sizes the client area from
// whatever frame the window system puts around it, whenever that frame changes.
class NativeForm : public NativeWindow {
public:
    // Size of the client area, which controls are placed in.
    virtual NativeSize client_size() const = 0;

    virtual void set_color(NativeColor color) = 0;

    // Raises the form and makes it the active window, which takes the keyboard input.
    virtual void activate() = 0;
    virtual bool is_active() const = 0;

    // For a form about to be shown modally: keeps it above `owner` and tells the window
    // system and assistive tools it is a modal dialog of it. Null makes it an ordinary
    // window again.
    virtual void set_modal_owner(NativeForm* owner) = 0;
};

}  // namespace platform
