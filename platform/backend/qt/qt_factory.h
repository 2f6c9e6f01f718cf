/*
 * Declares the factory that hands out Qt windows as native interfaces, each in a unique_ptr that
 * the caller owns.
 */
#pragma once

#include "controls/native_factory.h"

namespace platform::qt {

// The Qt backend's windows, one class a kind.
class QtFactory final : public NativeFactory {
public:
    // The form's widget keeps the address of events until the form is destroyed, so events must
    // outlive it.
    std::unique_ptr<NativeForm> create_form(const NativeFormState& state,
                                            NativeFormEvents& events) override;
    std::unique_ptr<NativeButton> create_button(NativeWindow& parent,
                                                const NativeControlState& state,
                                                NativeButtonEvents& events) override;
    std::unique_ptr<NativeLabel> create_label(NativeWindow& parent,
                                              const NativeWindowState& state) override;
};

}  // namespace platform::qt
