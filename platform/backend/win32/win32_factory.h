#pragma once

#include "platform/backend/win32/win32_api.h"
#include "platform/controls/native_factory.h"

namespace platform::win32 {

// The Win32 backend's windows, one class a kind. Controls probe faces on `measuring_dc`,
// which outlives the factory.
class Win32Factory final : public NativeFactory {
public:
    explicit Win32Factory(HDC measuring_dc) : measuring_dc_(measuring_dc) {}

    std::unique_ptr<NativeForm> create_form(const NativeFormState& state,
                                            NativeFormEvents& events) override;
    std::unique_ptr<NativeButton> create_button(NativeWindow& parent,
                                                const NativeControlState& state,
                                                NativeButtonEvents& events) override;
    std::unique_ptr<NativeLabel> create_label(NativeWindow& parent,
                                              const NativeWindowState& state) override;

private:
    HDC measuring_dc_;
};

}  // namespace platform::win32
