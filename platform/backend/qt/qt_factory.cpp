/*
 * Builds the Qt form, button and label behind the native interfaces; a form is made on its own,
 * while the other two need an existing parent.
 */
#include "qt_factory.h"

#include "qt_button.h"
#include "qt_form.h"
#include "qt_label.h"

namespace platform::qt {

std::unique_ptr<NativeForm> QtFactory::create_form(const NativeFormState& state,
                                                   NativeFormEvents& events)
{
    return std::make_unique<QtForm>(state, events);
}

std::unique_ptr<NativeButton> QtFactory::create_button(NativeWindow& parent,
                                                       const NativeControlState& state,
                                                       NativeButtonEvents& events)
{
    // The parent must still have its widget here, because both pointers are dereferenced before
    // the button's constructor runs.
    QtWidgetOwner& on = qt_window(parent);
    return std::make_unique<QtButton>(*on.widget(), *on.backend_widget(), state, events);
}

std::unique_ptr<NativeLabel> QtFactory::create_label(NativeWindow& parent,
                                                     const NativeWindowState& state)
{
    QtWidgetOwner& on = qt_window(parent);
    return std::make_unique<QtLabel>(*on.widget(), *on.backend_widget(), state);
}

}  // namespace platform::qt
