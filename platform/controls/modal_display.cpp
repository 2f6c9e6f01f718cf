#include "modal_display.h"

#include <utility>

#include "controls/application.h"
#include "controls/control_error.h"

namespace platform {

// Everything that may throw comes before anything is changed, so that a refusal leaves all
// as it was and the destructor, which does not run then, has nothing to restore.
ModalDisplay::ModalDisplay(TForm& form) : form_(&form)
{
    if (form.modal_) {
        throw ControlError(AnsiString("'" + form.GetName() + "' is shown modally already"));
    }
    if (form.GetVisible()) {
        throw ControlError(
            AnsiString("'" + form.GetName() + "' is visible and cannot be shown modally"));
    }
    form.realize_windows();

    for (TForm* other : Application->Forms()) {
        if (other == &form) {
            continue;
        }
        if (other->native() && other->GetVisible() && other->native_form()->is_active()) {
            previous_ = WeakRef<TForm>(other);
            previous_focus_ = WeakRef<TWinControl>(other->focused_control());
        }
        blocked_.emplace_back(other);
        other->block_input();
    }

    // A window made while another modal display ran was blocked with the rest; shown
    // modally, it is the one that takes input.
    blocks_outside_ = std::exchange(form.modal_blocks_, 0);
    form.native()->set_enabled(form.GetEnabled());
    form.modal_result_ = mrNone;
    form.modal_ = true;
}

ModalDisplay::~ModalDisplay()
{
    end_for_form();
    give_back_input();
    if (previous_ && previous_->GetVisible()) {
        previous_->native_form()->activate();
        if (previous_focus_ && previous_focus_->CanFocus()) {
            previous_focus_->SetFocus();
        }
    }
}

TModalResult ModalDisplay::run()
{
    TForm& form = *form_.get();
    TApplication& application = *Application;
    // The window it opens over: the one with focus, else the main window. The window
    // manager learns it before the window is mapped, as it expects to (told afterwards,
    // some, Wine's, map the window a second time), and assistive tools meet the window as a
    // modal dialog from the start.
    TForm* owner = previous_ ? previous_.get() : application.MainForm();
    form.native_form()->set_modal_owner(owner && owner != &form ? owner->native_form() : nullptr);
    form.Show();
    application.native().run_until(
        [&] { return !form_ || form_->modal_result_ != mrNone || application.loops_must_end(); });
    if (!form_) {
        return mrCancel;
    }
    end_for_form();
    if (form.modal_result_ == mrNone) {
        form.modal_result_ = mrCancel;  // the application is ending the loops
    }
    return form.modal_result_;
}

void ModalDisplay::end_for_form()
{
    TForm* form = form_.get();
    if (!form || std::exchange(ended_for_form_, true)) {
        return;
    }
    form->modal_ = false;
    // The other windows take input again before this one hides, so that the window system
    // hands the activation straight to the one below rather than away from the program and
    // back.
    give_back_input();
    form->Hide();
    form->native_form()->set_modal_owner(nullptr);
    form->modal_blocks_ = blocks_outside_;
    if (form->input_blocked()) {
        form->native()->set_enabled(false);
    }
}

void ModalDisplay::give_back_input()
{
    if (std::exchange(input_given_back_, true)) {
        return;
    }
    for (WeakRef<TForm>& form : blocked_) {
        if (form) {
            form->unblock_input();
        }
    }
}

}  // namespace platform
