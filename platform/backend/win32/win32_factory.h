#pragma once

#include "controls/native_factory.h"
#include "win32_font_source.h"

namespace platform::win32 {

// The Win32 backend's windows, one class a kind. Each kind's source defines the method that
// makes it (win32_button.cpp: create_button), so a new kind adds one line here. Controls get their
// fonts from `fonts`, which outlives the factory.
class Win32Factory final : public NativeFactory {
public:
    explicit Win32Factory(const FontSource& fonts) : fonts_(fonts) {}

    std::unique_ptr<NativeForm> create_form(const NativeFormState& state,
                                            NativeFormEvents& events) override;
    std::unique_ptr<NativeButton> create_button(NativeWindow& parent,
                                                const NativeControlState& state,
                                                NativeButtonEvents& events) override;
    std::unique_ptr<NativeLabel> create_label(NativeWindow& parent,
                                              const NativeWindowState& state) override;

private:
    const FontSource& fonts_;
};

}  // namespace platform::win32
