// The conformance suite's driver for the test backend: input goes straight to it, and there
// is nothing pending to wait for.
#include "backend_driver.h"
#include "test_application.h"
#include "test_control.h"
#include "test_form.h"

namespace {

using test_backend::TestApplication;

class TestBackendDriver final : public BackendDriver {
public:
    explicit TestBackendDriver(TestApplication& application) : application_(application) {}

    // Checks once, with no waiting: what a test waits for has to hold by the time it asks.
    bool wait_for(const std::function<bool()>& condition) override { return condition(); }
    void settle() override {}
    void post(std::function<void()> task) override { application_.post(std::move(task)); }

    void click(platform::NativeWindow& window) override
    {
        // Cast to a reference, so a window of another backend throws std::bad_cast instead of
        // giving null.
        application_.click(dynamic_cast<test_backend::TestWindow&>(window));
    }

    // The application is given the key alone; the form passed in does not choose who gets it.
    void press(platform::NativeForm&, Key key) override
    {
        // Stands in the order of BackendDriver::Key, whose value is the index: ShiftTab is 3 and
        // picks the fourth entry. A key added there needs its entry at the same place here.
        static constexpr TestApplication::Key keys[] = {
            TestApplication::Key::Space, TestApplication::Key::Enter, TestApplication::Key::Tab,
            TestApplication::Key::ShiftTab, TestApplication::Key::Character};
        application_.press(keys[static_cast<int>(key)]);
    }

    void request_close(platform::NativeForm& form) override
    {
        // Calls the form's listener directly, without asking whether the form is enabled; the
        // close button test accepts one more report from a disabled form.
        dynamic_cast<test_backend::TestForm&>(form).events().native_close_requested();
    }

    bool destroy_from_outside(platform::NativeForm& form) override
    {
        dynamic_cast<test_backend::TestForm&>(form).destroy_from_outside();
        return true;
    }

    void move_from_outside(platform::NativeForm& form, const platform::NativeRect& outer) override
    {
        dynamic_cast<test_backend::TestForm&>(form).move_from_outside(outer);
    }

    bool change_resolution(platform::NativeForm& form, int pixels_per_inch,
                           const platform::NativeRect& suggested) override
    {
        dynamic_cast<test_backend::TestForm&>(form).change_resolution(pixels_per_inch, suggested);
        return true;
    }

    // Nothing is drawn: a form shows a control's colour where a control is that paints
    // itself (not a label), and its own elsewhere.
    platform::NativeColor color_at(platform::NativeForm& form, int x, int y) override
    {
        auto& test_form = dynamic_cast<test_backend::TestForm&>(form);
        const test_backend::TestControl* control = application_.control_at(test_form, x, y);
        return control ? control->color() : test_form.color();
    }

    bool is_dialog_of(platform::NativeForm& form, platform::NativeForm& owner) override
    {
        // Compares addresses, so a form that is modal to some other form gives false.
        return dynamic_cast<test_backend::TestForm&>(form).modal_owner() == &owner;
    }

private:
    // Held by reference, so the application has to outlive the driver; the fixture's member order
    // sees to that.
    TestApplication& application_;
};

}  // namespace

std::unique_ptr<BackendDriver> make_backend_driver(platform::NativeApplication& application)
{
    return std::make_unique<TestBackendDriver>(TestApplication::of(application));
}
