#pragma once

#include "controls/native_control.h"

namespace platform {

// Calls from a button's native window back into its control (see native_window.h).
class NativeButtonEvents {
public:
    // The handler may destroy the button and its form; the backend touches neither after.
    virtual void native_clicked() noexcept = 0;

protected:
    ~NativeButtonEvents() = default;
};

// A push button: a mouse click, or Space or Enter while it has the focus, each clicks it
// once; a disabled one (or one on a disabled form) does not click. Its colour is its face's
// where the system lets programs colour it. It tells its events of its clicks once
// listen_for_clicks() has been called, and not before: a button nothing handles need not
// pay for hearing them.
class NativeButton : public NativeControl {
public:
    // Once is enough; calling it again changes nothing.
    virtual void listen_for_clicks() = 0;
};

}  // namespace platform
