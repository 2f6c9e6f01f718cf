#pragma once

#include <functional>
#include <memory>

#include "controls/native_application.h"

// What the conformance tests need of a backend besides its native interfaces: input given
// as a user gives it, what the screen shows, and time for the window system to deliver what
// it has pending. Each conformance program defines make_backend_driver for its backend.
class BackendDriver {
public:
    virtual ~BackendDriver() = default;

    // Lets the window system deliver what it has pending (input, activation, painting)
    // until `condition` holds, for at most about ten seconds (a busy machine can take
    // seconds to deliver what takes milliseconds otherwise); says whether it held.
    virtual bool wait_for(const std::function<bool()>& condition) = 0;
    // Lets it deliver what it has pending now.
    virtual void settle() = 0;
    // Runs `task` from the event loop that runs then (the innermost), as an event would.
    virtual void post(std::function<void()> task) = 0;

    // A click of the left mouse button at the middle of `window`.
    virtual void click(platform::NativeWindow& window) = 0;
    // Character: the key of the letter A, which types the character 'a'.
    enum class Key { Space, Enter, Tab, ShiftTab, Character };
    // A key pressed and released on `form`, which is the active window.
    virtual void press(platform::NativeForm& form, Key key) = 0;
    // The user asks the frame of `form` to close (its close button).
    virtual void request_close(platform::NativeForm& form) = 0;
    // Something outside the program destroys the window of `form`; false where no test can
    // do that (a platform without a window system).
    virtual bool destroy_from_outside(platform::NativeForm& form) = 0;
    // The user moves and sizes `form` to the outer rectangle `outer` (dragging its frame), as
    // the window system then reports it to the program.
    virtual void move_from_outside(platform::NativeForm& form,
                                   const platform::NativeRect& outer) = 0;
    // The window system tells `form` it is now on a screen of `pixels_per_inch` and suggests
    // `suggested` as its outer rectangle there; false where the backend hears of no such
    // change (its toolkit scales for the resolution itself).
    virtual bool change_resolution(platform::NativeForm& form, int pixels_per_inch,
                                   const platform::NativeRect& suggested) = 0;

    // The colour the screen shows at (x, y) in the client area of `form`, which is shown.
    virtual platform::NativeColor color_at(platform::NativeForm& form, int x, int y) = 0;
    // Whether the window system keeps `form` above `owner` as a dialog of it.
    virtual bool is_dialog_of(platform::NativeForm& form, platform::NativeForm& owner) = 0;
};

std::unique_ptr<BackendDriver> make_backend_driver(platform::NativeApplication& application);
