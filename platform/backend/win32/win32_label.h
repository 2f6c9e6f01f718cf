#pragma once

#include "controls/native_label.h"
#include "win32_control.h"

namespace platform::win32 {

// Static text: the system's STATIC, drawing its text straight onto its form's colour in its
// font's colour.
class Win32Label final : public Win32Child<NativeLabel> {
public:
    Win32Label(Win32Window& parent, const NativeWindowState& state, const FontSource& fonts);

    std::optional<LRESULT> reflected(UINT message, WPARAM wparam, LPARAM lparam,
                                     HBRUSH parent_brush) noexcept override;
};

}  // namespace platform::win32
