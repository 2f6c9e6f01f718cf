#pragma once

#include <vector>

#include "controls/native_form.h"
#include "test_window.h"

namespace test_backend {

using platform::NativeColor;
using platform::NativeFormEvents;
using platform::NativeFormState;
using platform::NativeSize;

class TestControl;

// A form of the test backend: made hidden, its client area its bounds less the frame the
// application gives forms. It keeps its controls' tab order and the one of them that has the
// focus while it is active. A form disabled lets go of that focus, as toolkits do.
class TestForm final : public TestNativeWindow<platform::NativeForm> {
public:
    TestForm(TestApplication& application, const NativeFormState& state, NativeFormEvents& events);
    ~TestForm() override;

    NativeSize client_size() const override;
    void set_color(NativeColor color) override;
    void activate() override;
    bool is_active() const override;
    void set_modal_owner(platform::NativeForm* owner) override;

    // Something outside the program destroyed the window: it is gone, its controls with it,
    // and the form is told.
    void destroy_from_outside();
    // The user (or the window system) moved or sized the window to the outer rectangle
    // `bounds`; the form is told.
    void move_from_outside(const platform::NativeRect& bounds);
    // The window system moved the window to a screen of `pixels_per_inch` and suggests
    // `suggested` as its outer rectangle there; the form is told, and sets what it takes.
    void change_resolution(int pixels_per_inch, const platform::NativeRect& suggested);

    NativeColor color() const { return color_; }
    TestForm* modal_owner() const { return modal_owner_; }
    NativeFormEvents& events() const { return events_; }

    // The control that has the focus when the form is active; null if none.
    TestControl* focus() const { return focus_; }
    // Its controls, in tab order.
    const std::vector<TestControl*>& tab_order() const { return tab_order_; }

private:
    friend class TestControl;
    void visibility_changed() override;
    void enabling_changed() override;
    void go() override;
    // Is no longer the active window, nor any form's modal owner.
    void forget();

    NativeFormEvents& events_;
    NativeColor color_;
    TestForm* modal_owner_ = nullptr;
    TestControl* focus_ = nullptr;
    std::vector<TestControl*> tab_order_;
};

}  // namespace test_backend
