#pragma once

#include "platform/backend/win32/win32_api.h"

namespace platform::win32 {

// The window procedure of every form (the class in win32_form_class.h registers it). A
// window of the class without a form behind it gets the system's default handling.
// It lets no exception out: each call into the controls is guarded (win32_callback_guard.h).
LRESULT CALLBACK form_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

}  // namespace platform::win32
