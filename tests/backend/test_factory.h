/*
 * Lets code that knows only the platform interfaces get windows of the test backend, each handed
 * over as an owning pointer.
 */
#pragma once

#include "controls/native_factory.h"

namespace test_backend {

class TestApplication;

// The test backend's windows, one class a kind.
class TestFactory final : public platform::NativeFactory {
public:
    explicit TestFactory(TestApplication& application) : application_(application) {}

    std::unique_ptr<platform::NativeForm> create_form(const platform::NativeFormState& state,
                                                      platform::NativeFormEvents& events) override;
    std::unique_ptr<platform::NativeButton> create_button(
        platform::NativeWindow& parent, const platform::NativeControlState& state,
        platform::NativeButtonEvents& events) override;
    std::unique_ptr<platform::NativeLabel> create_label(
        platform::NativeWindow& parent, const platform::NativeWindowState& state) override;

private:
    // Not owned. Windows made here keep the same reference and call it from TestWindow's
    // destructor, so it must outlive them too.
    TestApplication& application_;
};

}  // namespace test_backend
