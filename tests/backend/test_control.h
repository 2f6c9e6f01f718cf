#pragma once

#include "controls/native_button.h"
#include "test_window.h"

namespace test_backend {

using platform::NativeButtonEvents;
using platform::NativeColor;
using platform::NativeControlState;

// What the test backend keeps of a control that takes the focus and stands in its form's tab
// order (made last in it); TestNativeControl takes NativeControl's calls on it.
class TestControl : public TestWindow {
public:
    NativeColor color() const { return color_; }
    bool tab_stop() const { return tab_stop_; }
    // Whether Tab can bring the focus here now.
    bool takes_tab() const { return tab_stop_ && on_screen() && takes_input(); }
    // Whether it has the keyboard focus: it is its form's focus and the form is active.
    bool focused() const;

    // What a click does once it has reached the control.
    virtual void clicked() = 0;
    // What a key does while the control has the focus, other than Tab and Shift+Tab, which
    // the form takes: each kind takes the keys its toolkit counterparts take.
    virtual void key_pressed(Key key) = 0;

protected:
    TestControl(TestApplication& application, TestWindow* parent, const NativeControlState& state);
    ~TestControl() override;

    void take_color(NativeColor color) { color_ = color; }
    void take_focus();
    void take_tab_stop(bool tab_stop) { tab_stop_ = tab_stop; }
    void move_in_tab_order_after(TestControl* previous);
    void visibility_changed() override;
    void enabling_changed() override;

private:
    friend class TestApplication;
    friend class TestForm;
    void go() override;
    // Leaves its form's tab order and focus.
    void leave_form();

    NativeColor color_;
    bool tab_stop_;
    TestForm* form_;  // the one it is on, null once gone
};

template <class Interface>
class TestNativeControl : public TestNativeWindow<Interface, TestControl> {
public:
    void set_color(NativeColor color) override
    {
        this->record("set_color");
        this->take_color(color);
    }
    void set_focus() override
    {
        this->record("set_focus");
        this->take_focus();
    }
    bool has_focus() const override { return this->focused(); }
    void set_tab_stop(bool tab_stop) override
    {
        this->record("set_tab_stop");
        this->take_tab_stop(tab_stop);
    }
    // Every control of this backend is a TestControl.
    void set_tab_order_after(platform::NativeControl* previous) override
    {
        this->record("set_tab_order_after");
        this->move_in_tab_order_after(dynamic_cast<TestControl*>(previous));
    }

protected:
    using TestNativeWindow<Interface, TestControl>::TestNativeWindow;
};

// A push button: clicked by a click that reaches it, or by Space or Enter while it has the
// focus.
class TestButton final : public TestNativeControl<platform::NativeButton> {
public:
    TestButton(TestApplication& application, TestWindow& parent, const NativeControlState& state,
               NativeButtonEvents& events)
        : TestNativeControl(application, &parent, state), events_(events)
    {
    }

    void clicked() override
    {
        if (listening_) {
            events_.native_clicked();
        }
    }
    void key_pressed(Key key) override
    {
        if (key == Key::Space || key == Key::Enter) {
            clicked();
        }
    }
    void listen_for_clicks() override
    {
        this->record("listen_for_clicks");
        listening_ = true;
    }

private:
    NativeButtonEvents& events_;
    bool listening_ = false;
};

}  // namespace test_backend
