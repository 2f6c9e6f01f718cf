/*
 * Keeps each control's place in its form's tab order and focus, both of which the form stores as
 * plain pointers. A control enters the order when constructed and leaves both when it goes or is
 * destroyed, so the form holds no dangling pointer. Hiding or disabling the focused control clears
 * the focus without passing it on.
 */
#include "test_control.h"

#include <algorithm>

#include "test_application.h"
#include "test_form.h"

namespace test_backend {

TestControl::TestControl(TestApplication& application, TestWindow* parent,
                         const NativeControlState& state)
    : TestWindow(application, parent, state),
      color_(state.color),
      tab_stop_(state.tab_stop),
      form_(this->form())
{
    if (form_) {
        form_->tab_order_.push_back(this);
    }
}

TestControl::~TestControl()
{
    leave_form();
}

bool TestControl::focused() const
{
    return form_ && form_->focus_ == this && form_->is_active();
}

// As a toolkit does: only a control on the screen that takes input takes the focus; on a
// form that is not active, it has it once the form is.
void TestControl::take_focus()
{
    if (form_ && on_screen() && takes_input()) {
        form_->focus_ = this;
    }
}

void TestControl::move_in_tab_order_after(TestControl* previous)
{
    if (!form_ || previous == this || (previous && previous->form_ != form_)) {
        return;
    }
    std::vector<TestControl*>& order = form_->tab_order_;
    std::erase(order, this);
    // Searched after the erase, which shifts elements and invalidates iterators. With A, B, C,
    // moving C after A gives A, C, B; a null `previous` puts it first.
    const auto after =
        previous ? std::find(order.begin(), order.end(), previous) + 1 : order.begin();
    order.insert(after, this);
}

void TestControl::visibility_changed()
{
    if (form_ && form_->focus_ == this && !on_screen()) {
        form_->focus_ = nullptr;
    }
}

void TestControl::enabling_changed()
{
    if (form_ && form_->focus_ == this && !takes_input()) {
        form_->focus_ = nullptr;
    }
}

void TestControl::go()
{
    leave_form();
    TestWindow::go();
}

void TestControl::leave_form()
{
    if (!form_) {
        return;
    }
    std::erase(form_->tab_order_, this);
    if (form_->focus_ == this) {
        form_->focus_ = nullptr;
    }
    // Makes a second call, from the destructor after go(), return at once.
    form_ = nullptr;
}

}  // namespace test_backend
