#pragma once

#include <memory>

#include "controls/native_button.h"
#include "controls/native_form.h"
#include "controls/native_label.h"

namespace platform {

// Makes the native windows, one method a kind; each backend has one, which its
// NativeApplication hands out. A window is made in the state given, and a control is made on
// `parent`, which must be one of the same backend's windows and outlive it. `events` must
// outlive the window.
class NativeFactory {
public:
    virtual std::unique_ptr<NativeForm> create_form(const NativeFormState& state,
                                                    NativeFormEvents& events) = 0;
    virtual std::unique_ptr<NativeButton> create_button(NativeWindow& parent,
                                                        const NativeControlState& state,
                                                        NativeButtonEvents& events) = 0;
    virtual std::unique_ptr<NativeLabel> create_label(NativeWindow& parent,
                                                      const NativeWindowState& state) = 0;

protected:
    ~NativeFactory() = default;
};

}  // namespace platform
