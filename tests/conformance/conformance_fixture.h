/*
 * Gives each conformance test a fresh application, the driver that feeds it input, and helpers
 * that make forms, buttons and labels through the application's factory. The event structs record
 * what the windows report, so a test acts through the driver, lets it settle or wait, and then
 * compares counts and lists. The test owns the windows it gets back; their event structs have to
 * outlive them, so the tests declare events before windows.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "backend_driver.h"
#include "controls/native_application.h"

namespace conformance {

using namespace platform;

// 標籤一測試 in Big5.
inline AnsiString big5_caption()
{
    // The length counts bytes, two for each of the five characters.
    return AnsiString("\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5", 10, CP_Big5);
}
inline constexpr const char* big5_caption_utf8 = "標籤一測試";

struct FormEvents final : NativeFormEvents {
    int close_requests = 0;
    int destroyed = 0;
    std::vector<NativeRect> bounds_changes;
    void native_bounds_changed(const NativeRect& bounds) noexcept override
    {
        bounds_changes.push_back(bounds);
    }
    void native_close_requested() noexcept override { ++close_requests; }
    void native_destroyed() noexcept override { ++destroyed; }
    // Comparable so that a test can check the whole list: expecting {{144, suggested}} fails on a
    // second report as well as on a wrong rectangle.
    struct ResolutionChange {
        int pixels_per_inch;
        NativeRect suggested;
        friend bool operator==(const ResolutionChange&, const ResolutionChange&) = default;
    };
    std::vector<ResolutionChange> resolution_changes;
    void native_resolution_changed(int pixels_per_inch,
                                   const NativeRect& suggested) noexcept override
    {
        resolution_changes.push_back({pixels_per_inch, suggested});
    }
};

struct ButtonEvents final : NativeButtonEvents {
    int clicks = 0;
    std::function<void()> on_click;  // runs inside the click, after counting it
    void native_clicked() noexcept override
    {
        // Counted first, and nothing of the button is touched after `on_click`, since a test may
        // destroy the form in it.
        ++clicks;
        if (on_click) {
            on_click();
        }
    }
};

// The backend under test's application for one test, its driver, and windows made as the
// controls make them.
class NativeConformance : public ::testing::Test {
protected:
    static NativeWindowState state(const NativeRect& bounds, const AnsiString& text,
                                   bool visible = true)
    {
        NativeWindowState made;
        made.bounds = bounds;
        made.text = text;
        made.font = {"", 13};
        made.visible = visible;
        return made;
    }

    std::unique_ptr<NativeForm> make_form(FormEvents& events,
                                          const NativeRect& bounds = {100, 100, 400, 300},
                                          NativeColor color = 0x00C0C0C0)
    {
        NativeFormState made;
        // Assigns only the base part; the colour belongs to the form state and is set after it.
        // The `false` makes the form hidden, so a test has to show it.
        static_cast<NativeWindowState&>(made) = state(bounds, AnsiString("Form"), false);
        made.color = color;
        return application->factory().create_form(made, events);
    }

    // Listening for its clicks.
    std::unique_ptr<NativeButton> make_button(NativeWindow& parent, ButtonEvents& events,
                                              const NativeRect& bounds, bool tab_stop = true,
                                              bool visible = true)
    {
        NativeControlState made;
        static_cast<NativeWindowState&>(made) = state(bounds, AnsiString("Button"), visible);
        made.color = 0x00C0C0C0;
        made.tab_stop = tab_stop;
        std::unique_ptr<NativeButton> button =
            application->factory().create_button(parent, made, events);
        button->listen_for_clicks();
        return button;
    }

    std::unique_ptr<NativeLabel> make_label(NativeWindow& parent, const NativeRect& bounds,
                                            const AnsiString& text = AnsiString("Label"))
    {
        return application->factory().create_label(parent, state(bounds, text));
    }

    // Shows the form as the active window, the state the user finds it in.
    void show_active(NativeForm& form)
    {
        form.set_visible(true);
        form.activate();
        // Activation may arrive later from the window system, hence the wait. ASSERT_TRUE returns
        // without a value when it fails, so this function has to be void.
        ASSERT_TRUE(driver->wait_for([&] { return form.is_active(); }));
    }

    // The order of these two matters: the driver is made from the application, so it is declared
    // after it and destroyed before it.
    std::unique_ptr<NativeApplication> application = NativeApplication::create("conformance");
    std::unique_ptr<BackendDriver> driver = make_backend_driver(*application);
};

}  // namespace conformance
