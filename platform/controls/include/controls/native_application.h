#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/native_factory.h"
#include "controls/native_window.h"
#include "rtl/ansi_string.h"

namespace platform {

// The toolkit's side of the application: the factory of its windows, its event loop, the
// message box, the icon every form shows, the screens and how text measures. One exists
// while the application object does; each backend defines create() and display_problem().
class NativeApplication {
public:
    // `program_name` is all the toolkit is told of the command line. Throws Exception when
    // one exists already or when there is no display (the text of display_problem()).
    static std::unique_ptr<NativeApplication> create(const std::string& program_name);

    // Empty when the toolkit will find a display to show windows on; otherwise one sentence
    // saying there is none and what to do, for the start-up code to print before it exits
    // (the toolkit itself would abort the process). Always empty on Windows.
    static std::string display_problem();

    virtual ~NativeApplication() = default;

    // Makes the windows; lives as long as this.
    virtual NativeFactory& factory() = 0;

    // Runs the toolkit's event loop until `done()` is true; `done` is checked after every
    // event dispatched, and after wake(). Loops nest: a modal window runs one inside another.
    virtual void run_until(const std::function<bool()>& done) = 0;
    // Makes a loop inside run_until check its condition again soon.
    virtual void wake() = 0;

    // A modal message box with an error icon; returns once the user dismissed it.
    virtual void show_error(const AnsiString& title, const AnsiString& message) = 0;

    // Makes every top-level window, existing and future, show the program's icon group
    // resource of this name. Throws ResourceNotFoundError when the program carries none,
    // Exception when it cannot be shown.
    virtual void set_window_icon(const std::string& icon_group_name) = 0;

    // The desktop scheme's colour for a system colour index (the index numbering of the
    // Windows API: 5 window, 8 window text, 15 button face, 18 button text, ...).
    virtual std::uint32_t system_color(int index) const = 0;

    // Horizontal resolution of the primary screen in pixels per inch.
    virtual int screen_pixels_per_inch() const = 0;

    // How much wider and taller than its client area a form's frame makes it, as far as the
    // toolkit knows before the form is made (nothing, where the window manager draws frames
    // the toolkit learns of only once a form is on the screen).
    virtual NativeSize form_frame_size() const = 0;

    // Width and height `text` takes on one line in `font`, as a label shows it; an empty
    // text is one line high and 0 wide.
    virtual NativeSize measure_text(const NativeFont& font, const AnsiString& text) const = 0;

    // The part of a screen that windows may cover (task bars and panels left out), in the
    // coordinates top-level windows are placed in: of the screen that holds most of `window`
    // (an outer rectangle), or of the primary screen when it is on none. Empty when the
    // toolkit knows no screen.
    virtual NativeRect work_area(const NativeRect& window) const = 0;

    // Said once the program is done and its process ends with this object: what the system
    // frees at a process's end anyway (the forms' windows, the backend's own hidden window,
    // classes, fonts, icons) may be left to it. The components are still destroyed, in
    // order, before this object; their native windows then only let go. A backend with
    // nothing to leave does nothing.
    virtual void process_ending() {}
};

}  // namespace platform
