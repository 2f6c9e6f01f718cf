#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "controls/native_application.h"
#include "test_factory.h"
#include "test_window.h"

namespace test_backend {

using platform::AnsiString;
using platform::NativeApplication;

class TestControl;
class TestForm;
class TestWindow;

// The test backend: windows kept in memory, an event loop that runs what tests post to it,
// and input that tests hand it as a user would give it. Nothing is drawn and nothing waits
// for a display, so the controls' tests run without a toolkit.
//
// The screens, their resolution and the frame forms get are the tests' to set; by default
// one 1280 x 1024 screen at 96 pixels per inch, and a frame 8 pixels wider and 31 taller
// than the client area. Text measures `pixel_height / 2` pixels (at least 1) a character
// across and `pixel_height * 5 / 4` high.
class TestApplication final : public NativeApplication {
public:
    TestApplication();
    // Windows still open go with it, as a toolkit's do.
    ~TestApplication() override;

    // The one that exists, from any code that was given NativeApplication.
    static TestApplication& of(NativeApplication& application);

    platform::NativeFactory& factory() override { return factory_; }
    // Runs posted tasks in turn, checking `done` before each and after a wake(). A loop
    // with nothing to run waits for a task or a wake from another thread; after 10 seconds
    // of that it throws Exception, as no input can come from anywhere else.
    void run_until(const std::function<bool()>& done) override;
    void wake() override;
    void show_error(const AnsiString& title, const AnsiString& message) override;
    void set_window_icon(const std::string& icon_group_name) override;
    std::uint32_t system_color(int index) const override;
    int screen_pixels_per_inch() const override { return pixels_per_inch_; }
    platform::NativeRect work_area(const platform::NativeRect& window) const override;
    platform::NativeSize form_frame_size() const override { return frame_; }
    platform::NativeSize measure_text(const platform::NativeFont& font,
                                      const AnsiString& text) const override;

    // Runs `task` from the event loop running then (the innermost); safe from any thread.
    void post(std::function<void()> task);

    // A click of the mouse at the middle of `window`: it reaches the topmost window there
    // on the same form that takes clicks (labels let them through), if that takes input.
    void click(TestWindow& window);
    // The topmost control on the screen at (x, y) in the client area of `form`, controls on
    // controls above them and later ones above earlier ones; null where there is none.
    TestControl* control_at(TestForm& form, int x, int y) const;
    using Key = test_backend::Key;
    // A key pressed and released on the active form, which a disabled form ignores: Tab and
    // Shift+Tab move the focus along the tab order to the next control that takes it; any
    // other key goes to the focused control, whose kind says what it does (TestControl).
    void press(Key key);

    // The window asked for `windows_from_now` windows from now (0: the next) is refused with
    // Exception, as a window system out of resources refuses one.
    void refuse_window(int windows_from_now) { refused_in_ = windows_from_now; }

    void set_screens(std::vector<platform::NativeRect> screens) { screens_ = std::move(screens); }
    void set_screen_pixels_per_inch(int pixels_per_inch) { pixels_per_inch_ = pixels_per_inch; }
    void set_form_frame_size(platform::NativeSize frame) { frame_ = frame; }

    // What the error boxes showed, title and message, in order.
    const std::vector<std::pair<std::string, std::string>>& errors() const { return errors_; }
    const std::string& window_icon() const { return window_icon_; }

    // The windows that exist, in the order they were made.
    const std::vector<TestWindow*>& windows() const { return windows_; }
    // The windows destroyed so far, in order: the text each was made with, and whether it
    // was gone already (taken along by its parent's).
    struct Destroyed {
        std::string text;
        bool gone;
        friend bool operator==(const Destroyed&, const Destroyed&) = default;
    };
    const std::vector<Destroyed>& destroyed() const { return destroyed_; }
    std::vector<TestForm*> forms() const;
    TestForm* active_form() const { return active_; }

    // Every call made on any window so far, in order: on which window, and which call. For
    // the order of calls on different windows; a window's own are in TestWindow::calls.
    struct Call {
        const TestWindow* window;  // compared only: it may be gone
        std::string name;
    };
    const std::vector<Call>& call_log() const { return call_log_; }

private:
    friend class TestFactory;
    friend class TestWindow;
    friend class TestForm;
    // Throws the refusal refuse_window() asked for, when it is this window's turn.
    void window_asked_for();
    void window_made(TestWindow& window);
    void window_destroyed(TestWindow& window);
    void make_active(TestForm* form) { active_ = form; }
    void log_call(const TestWindow& window, const char* call)
    {
        call_log_.push_back({&window, call});
    }

    TestFactory factory_{*this};
    std::mutex mutex_;  // guards tasks_ and woken_, which other threads reach
    std::condition_variable arrived_;
    std::deque<std::function<void()>> tasks_;
    bool woken_ = false;
    std::vector<platform::NativeRect> screens_{{0, 0, 1280, 1024}};
    int pixels_per_inch_ = 96;
    platform::NativeSize frame_{8, 31};
    std::vector<std::pair<std::string, std::string>> errors_;
    std::string window_icon_;
    std::vector<TestWindow*> windows_;
    std::vector<Destroyed> destroyed_;
    std::vector<Call> call_log_;
    TestForm* active_ = nullptr;
    int refused_in_ = -1;  // none refused when below 0
};

}  // namespace test_backend
