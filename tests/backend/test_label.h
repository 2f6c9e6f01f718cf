#pragma once

#include "controls/native_label.h"
#include "test_window.h"

namespace test_backend {

// Static text of the test backend: clicks pass through it to what it covers.
class TestLabel final : public TestNativeWindow<platform::NativeLabel> {
public:
    TestLabel(TestApplication& application, TestWindow& parent, const NativeWindowState& state)
        : TestNativeWindow(application, &parent, state)
    {
    }
};

}  // namespace test_backend
