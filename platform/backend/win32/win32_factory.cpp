/*
 * Builds the backend's window objects and hands their ownership to the caller. Buttons and labels
 * get the same font source, so they share its cached fonts, and their parent arrives as an
 * interface that win32_window first turns into a window of this backend.
 */
#include "win32_factory.h"

#include "win32_button.h"
#include "win32_form.h"
#include "win32_label.h"

namespace platform::win32 {

std::unique_ptr<NativeForm> Win32Factory::create_form(const NativeFormState& state,
                                                      NativeFormEvents& events)
{
    return std::make_unique<Win32Form>(state, events);
}

std::unique_ptr<NativeButton> Win32Factory::create_button(NativeWindow& parent,
                                                          const NativeControlState& state,
                                                          NativeButtonEvents& events)
{
    return std::make_unique<Win32Button>(win32_window(parent), state, fonts_, events);
}

std::unique_ptr<NativeLabel> Win32Factory::create_label(NativeWindow& parent,
                                                        const NativeWindowState& state)
{
    return std::make_unique<Win32Label>(win32_window(parent), state, fonts_);
}

}  // namespace platform::win32
