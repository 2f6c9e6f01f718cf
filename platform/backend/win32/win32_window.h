#pragma once

#include "controls/native_window.h"
#include "win32_api.h"

namespace platform::win32 {

// What every window of this backend is besides its kind: the system's window behind it. The
// state the window shows lives in the system's window; what the system does not keep lives
// in the kind's class.
class Win32Window {
public:
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Null once the system has destroyed the window (with its parent, say).
    HWND handle() const { return window_; }

    // An id for a control made on this window. Ids only have to differ among siblings; 1 and
    // 2 are the dialog manager's IDOK and IDCANCEL and stay unused.
    int next_child_id() { return next_child_id_++; }

protected:
    Win32Window() = default;
    ~Win32Window() = default;

    HWND window_ = nullptr;

private:
    int next_child_id_ = 100;
};

// The backend's window behind `window`, which must come from this backend's factory.
Win32Window& win32_window(NativeWindow& window);
// The system's window behind `window` (for tests); null once the system destroyed it.
HWND handle_of(const NativeWindow& window);

}  // namespace platform::win32
