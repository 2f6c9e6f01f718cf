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
// where the system lets programs colour it.
class NativeButton : public NativeControl {};

}  // namespace platform
