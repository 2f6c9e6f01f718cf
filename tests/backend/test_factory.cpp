/*
 * Makes the test backend's forms, buttons and labels for callers that hold only platform
 * interfaces, telling the application of each request before the window is built.
 */
#include "test_factory.h"

#include "test_application.h"
#include "test_control.h"
#include "test_form.h"
#include "test_label.h"

namespace test_backend {

namespace {

// Every window of this backend is a TestWindow.
TestWindow& test_window(platform::NativeWindow& window)
{
    // A reference cast throws std::bad_cast for a window of another backend, where a pointer cast
    // would give null.
    return dynamic_cast<TestWindow&>(window);
}

}  // namespace

std::unique_ptr<platform::NativeForm> TestFactory::create_form(
    const platform::NativeFormState& state, platform::NativeFormEvents& events)
{
    // Comes before construction, so the application hears of the request ahead of the window_made
    // call in TestWindow's constructor.
    application_.window_asked_for();
    return std::make_unique<TestForm>(application_, state, events);
}

std::unique_ptr<platform::NativeButton> TestFactory::create_button(
    platform::NativeWindow& parent, const platform::NativeControlState& state,
    platform::NativeButtonEvents& events)
{
    application_.window_asked_for();
    return std::make_unique<TestButton>(application_, test_window(parent), state, events);
}

std::unique_ptr<platform::NativeLabel> TestFactory::create_label(
    platform::NativeWindow& parent, const platform::NativeWindowState& state)
{
    application_.window_asked_for();
    return std::make_unique<TestLabel>(application_, test_window(parent), state);
}

}  // namespace test_backend
