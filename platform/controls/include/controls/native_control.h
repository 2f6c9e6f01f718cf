#pragma once

#include "controls/native_window.h"

namespace platform {

struct NativeControlState : NativeWindowState {
    NativeColor color = 0;
    // In the tab order, Tab stops at it; out of it, a click still gives it the focus.
    bool tab_stop = true;
};

// A window placed on a form that takes the keyboard focus and stands in its form's tab
// order: what a windowed control other than a form shows as (a button). Controls made one
// after another on a form stand in the tab order in that order.
class NativeControl : public NativeWindow {
public:
    virtual void set_color(NativeColor color) = 0;

    // Gives it the keyboard focus. On a form that is not the active one, it is the control
    // that has the focus once the form is.
    virtual void set_focus() = 0;
    virtual bool has_focus() const = 0;

    virtual void set_tab_stop(bool tab_stop) = 0;
    // Puts it right after `previous` in the tab order (null: first). `previous` is on the
    // same parent.
    virtual void set_tab_order_after(NativeControl* previous) = 0;
};

}  // namespace platform
