#pragma once

#include <string>
#include <vector>

#include "controls/native_window.h"

namespace test_backend {

using platform::AnsiString;
using platform::NativeFont;
using platform::NativeRect;
using platform::NativeWindowState;

class TestApplication;
class TestForm;

// A key the tests press (TestApplication::press). Character: a key that types a character.
enum class Key { Space, Enter, Tab, ShiftTab, Character };

// What the test backend keeps of every window: the state it shows, where it stands among the
// others, and the calls made on it since it was made, which tests read to see that a window
// was made in its final state. A window whose parent was destroyed is gone with it: it shows
// nothing and ignores every call, as a toolkit's window destroyed with its parent does.
class TestWindow {
public:
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    const NativeWindowState& made_with() const { return made_with_; }
    // The calls made since, by name ("set_bounds", "set_text", ...), in order.
    const std::vector<std::string>& calls() const { return calls_; }

    const NativeRect& rect() const { return state_.bounds; }
    const AnsiString& text() const { return state_.text; }
    const NativeFont& font() const { return state_.font; }
    bool shown() const { return state_.visible; }
    bool enabled() const { return state_.enabled; }
    // Shown, and its parent on the screen.
    bool on_screen() const;
    // Enabled, and its parent taking input: whether input reaches it.
    bool takes_input() const;
    bool gone() const { return gone_; }

    TestWindow* parent() const { return parent_; }
    // The form it is on (itself for a form); null once gone.
    TestForm* form();
    TestApplication& application() const { return application_; }

protected:
    TestWindow(TestApplication& application, TestWindow* parent, const NativeWindowState& state);
    // Takes the windows under it along.
    virtual ~TestWindow();

    void record(const char* call);
    // The window and everything under it are gone from the screen.
    virtual void go();
    // What a kind does once it was shown or hidden, enabled or disabled.
    virtual void visibility_changed() {}
    virtual void enabling_changed() {}

    NativeWindowState state_;

private:
    friend class TestApplication;

    TestApplication& application_;
    TestWindow* parent_;
    std::vector<TestWindow*> children_;  // in the order they were made, the topmost last
    NativeWindowState made_with_;
    std::vector<std::string> calls_;
    bool gone_ = false;
};

// The calls every kind takes alike, on the state TestWindow (or `Kept`, derived from it)
// keeps.
template <class Interface, class Kept = TestWindow>
class TestNativeWindow : public Interface, public Kept {
protected:
    using Kept::gone;
    using Kept::on_screen;
    using Kept::record;
    using Kept::state_;

public:
public:
    void set_bounds(const NativeRect& bounds) override
    {
        record("set_bounds");
        if (!gone()) {
            state_.bounds = bounds;
        }
    }
    NativeRect bounds() const override { return gone() ? NativeRect{} : state_.bounds; }

    void set_text(const AnsiString& text) override
    {
        record("set_text");
        if (!gone()) {
            state_.text = text;
        }
    }
    std::string text_utf8() const override { return gone() ? "" : state_.text.to_utf8(); }

    void set_font(const NativeFont& font) override
    {
        record("set_font");
        if (!gone()) {
            state_.font = font;
        }
    }

    void set_visible(bool visible) override
    {
        record("set_visible");
        if (!gone()) {
            state_.visible = visible;
            this->visibility_changed();
        }
    }
    bool is_visible() const override { return on_screen(); }

    void set_enabled(bool enabled) override
    {
        record("set_enabled");
        if (!gone()) {
            state_.enabled = enabled;
            this->enabling_changed();
        }
    }

protected:
    using Kept::Kept;
};

}  // namespace test_backend
