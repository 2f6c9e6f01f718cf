#pragma once

#include "controls/native_button.h"
#include "win32_control.h"

namespace platform::win32 {

// A push button: the system's BUTTON. Mouse clicks, Space (the button's own handling) and
// Enter (handled here) arrive at its form as BN_CLICKED, once a click. The system draws its
// face in the system's colour, so it has none of its own to show; what shows around the face
// is its form's.
class Win32Button final : public Win32Control<NativeButton> {
public:
    Win32Button(Win32Window& parent, const NativeControlState& state, const FontSource& fonts,
                NativeButtonEvents& events);

    void set_color(NativeColor color) override;
    // The system sends BN_CLICKED whether or not anyone listens; this only lets it through.
    void listen_for_clicks() override { listening_ = true; }

    std::optional<LRESULT> reflected(UINT message, WPARAM wparam, LPARAM lparam,
                                     HBRUSH parent_brush) noexcept override;

private:
    std::optional<LRESULT> own_message(UINT message, WPARAM wparam,
                                       LPARAM lparam) noexcept override;

    NativeButtonEvents& events_;
    bool listening_ = false;
};

}  // namespace platform::win32
