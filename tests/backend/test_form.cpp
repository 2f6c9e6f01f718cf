#include "test_form.h"

#include <algorithm>

#include "test_application.h"
#include "test_control.h"

namespace test_backend {

// Made hidden whatever the state says, as every backend makes a form.
TestForm::TestForm(TestApplication& application, const NativeFormState& state,
                   NativeFormEvents& events)
    : TestNativeWindow(application, nullptr, state), events_(events), color_(state.color)
{
    state_.visible = false;
}

// Its controls are gone with it once TestWindow's destructor runs, when this form's own
// members are: they let go of it first.
TestForm::~TestForm()
{
    forget();
    for (TestControl* control : tab_order_) {
        control->form_ = nullptr;
    }
}

NativeSize TestForm::client_size() const
{
    const NativeSize frame = application().form_frame_size();
    return {std::max(0, rect().width - frame.width), std::max(0, rect().height - frame.height)};
}

void TestForm::set_color(NativeColor color)
{
    record("set_color");
    color_ = color;
}

// A hidden form cannot be the active window.
void TestForm::activate()
{
    record("activate");
    if (on_screen()) {
        application().make_active(this);
    }
}

bool TestForm::is_active() const
{
    return application().active_form() == this;
}

void TestForm::set_modal_owner(platform::NativeForm* owner)
{
    record("set_modal_owner");
    modal_owner_ = dynamic_cast<TestForm*>(owner);
}

void TestForm::destroy_from_outside()
{
    go();
    events_.native_destroyed();
}

void TestForm::move_from_outside(const platform::NativeRect& bounds)
{
    if (!gone()) {
        state_.bounds = bounds;
        events_.native_bounds_changed(bounds);
    }
}

void TestForm::change_resolution(int pixels_per_inch, const platform::NativeRect& suggested)
{
    events_.native_resolution_changed(pixels_per_inch, suggested);
}

void TestForm::visibility_changed()
{
    if (!on_screen() && is_active()) {
        application().make_active(nullptr);
    }
}

void TestForm::enabling_changed()
{
    if (!enabled()) {
        focus_ = nullptr;
    }
}

void TestForm::go()
{
    forget();
    TestNativeWindow::go();
}

void TestForm::forget()
{
    if (is_active()) {
        application().make_active(nullptr);
    }
    for (TestForm* form : application().forms()) {
        if (form->modal_owner_ == this) {
            form->modal_owner_ = nullptr;
        }
    }
}

}  // namespace test_backend
