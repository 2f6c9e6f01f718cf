#pragma once

#include "controls/native_factory.h"
#include "win32_font_source.h"

namespace platform::win32 {

// The Win32 backend's windows, one class a kind. Controls get their fonts from `fonts`;
// forms are told through `process_ending` when the process ends. Both outlive the factory.
class Win32Factory final : public NativeFactory {
public:
    Win32Factory(const FontSource& fonts, const bool& process_ending)
        : fonts_(fonts), process_ending_(process_ending)
    {
    }

    std::unique_ptr<NativeForm> create_form(const NativeFormState& state,
                                            NativeFormEvents& events) override;
    std::unique_ptr<NativeButton> create_button(NativeWindow& parent,
                                                const NativeControlState& state,
                                                NativeButtonEvents& events) override;
    std::unique_ptr<NativeLabel> create_label(NativeWindow& parent,
                                              const NativeWindowState& state) override;

private:
    const FontSource& fonts_;
    const bool& process_ending_;
};

}  // namespace platform::win32
