#include "win32_window.h"

namespace platform::win32 {

// Every window of this backend is a Win32Window.
Win32Window& win32_window(NativeWindow& window)
{
    return dynamic_cast<Win32Window&>(window);
}

HWND handle_of(const NativeWindow& window)
{
    const auto* ours = dynamic_cast<const Win32Window*>(&window);
    return ours ? ours->handle() : nullptr;
}

}  // namespace platform::win32
