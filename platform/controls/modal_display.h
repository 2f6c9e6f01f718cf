#pragma once

#include <vector>

#include "controls/form.h"

namespace platform {

// One modal display of a form, what TForm::ShowModal runs. Made, it has set the display up:
// the application's other windows take no input, and the form is marked modal and takes
// input though it was made while another display ran. run() shows the form and runs the
// nested loop. Destroyed, however run() ended (returned, threw, or the form was destroyed
// in the loop), it restores what it changed: the form, if it still exists, is no longer
// modal, the other windows take input again before it hides, and the window that had the
// focus has it again, with the control that had it there.
class ModalDisplay {
public:
    // Throws ControlError when the form is shown modally already or is visible.
    explicit ModalDisplay(TForm& form);
    ~ModalDisplay();
    ModalDisplay(const ModalDisplay&) = delete;
    ModalDisplay& operator=(const ModalDisplay&) = delete;

    // Shows the form and runs the loop until ModalResult is set, the form is destroyed or
    // the application ends its loops; returns ModalResult, mrCancel for either of the others.
    TModalResult run();

private:
    // Ends the form's part of the display; only while the form exists, and once.
    void end_for_form();
    void give_back_input();

    WeakRef<TForm> form_;  // the handlers run in the loop may destroy it
    // Kept here, since a window that takes no input may let go of its focused control.
    WeakRef<TForm> previous_;
    WeakRef<TWinControl> previous_focus_;
    std::vector<WeakRef<TForm>> blocked_;
    // The displays outside this one that block the form, given back when it ends.
    int blocks_outside_ = 0;
    bool input_given_back_ = false;
    bool ended_for_form_ = false;
};

}  // namespace platform
