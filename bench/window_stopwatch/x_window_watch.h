#pragma once
// The harness's view of the X display: every top-level window created while it watches, its
// title, when it was mapped and when its contents were last drawn (through XDamage), and
// the two things a user does to a window, a click at a place in it and a close request.
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace stopwatch {

using Clock = std::chrono::steady_clock;

struct WatchedWindow {
    std::string title;
    long created = 0;  // order of creation among the windows watched
    bool destroyed = false;
    bool mapped = false;
    Clock::time_point mapped_at;
    Clock::time_point first_damage;  // when the harness heard of the first drawing
    Clock::time_point last_damage;   // and of the latest
    long damage_events = 0;
    int width = 0, height = 0;      // as last configured
    long resized_while_mapped = 0;  // size changes after it was first mapped
    Damage damage = 0;
};

class XWindowWatch {
public:
    // Opens $DISPLAY and checks for the damage and test extensions; throws
    // std::runtime_error naming what is missing.
    XWindowWatch();
    ~XWindowWatch();
    XWindowWatch(const XWindowWatch&) = delete;
    XWindowWatch& operator=(const XWindowWatch&) = delete;

    // Takes in events until `done` holds (true) or `deadline` passes (false). `done` is
    // checked after each batch of events and at least every 10 ms.
    bool wait_until(const std::function<bool()>& done, Clock::time_point deadline);

    // The window with this title created last and not destroyed, or 0.
    Window find(const std::string& title) const;
    // What is known of a window found before; it stays known until forget_all.
    const WatchedWindow& operator[](Window window) const { return windows_.at(window); }

    // Presses and releases the first mouse button at (x, y) in the window's own coordinates.
    void click(Window window, int x, int y);
    // Asks the window to close the way a window manager's close button does.
    void request_close(Window window);

    // Drops every window seen so far (between runs, once their program has gone).
    void forget_all();

private:
    void handle(const XEvent& event, Clock::time_point now);
    void watch(Window window);
    void read_title(Window window, WatchedWindow& watched);

    Display* display_ = nullptr;
    Window root_ = 0;
    int damage_event_base_ = 0;
    Atom net_wm_name_ = 0;
    Atom utf8_string_ = 0;
    Atom wm_name_ = 0;
    Atom wm_protocols_ = 0;
    Atom wm_delete_window_ = 0;
    std::map<Window, WatchedWindow> windows_;
    long created_ = 0;
};

}  // namespace stopwatch
