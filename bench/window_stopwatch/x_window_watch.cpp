/*
 * Turns the X event stream into one record per top-level window. The constructor subscribes to the
 * root window, so a CreateNotify leads to watch(), which subscribes to the new window and its
 * damage; from then on handle() updates the record. Events reach the records only inside
 * wait_until, so find and operator[] answer as of its last call. Times are those at which an event
 * was read here, not the server's. click and request_close only send; their effects show in a
 * later wait_until.
 */
#include "x_window_watch.h"

#include <algorithm>
#include <stdexcept>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

namespace stopwatch {

namespace {

// Windows come and go under the harness's feet (a form closed between an event naming it and
// the request that follows); what fails for a window that has gone is of no interest.
int ignore_x_error(Display*, XErrorEvent*)
{
    // Xlib's default handler would end the process; returning just lets the request fail.
    return 0;
}

}  // namespace

XWindowWatch::XWindowWatch()
{
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    }
    XSetErrorHandler(ignore_x_error);
    int damage_error_base = 0;
    // The server assigns extension event numbers at run time, so handle() needs this base to
    // recognise damage events.
    if (!XDamageQueryExtension(display_, &damage_event_base_, &damage_error_base)) {
        // A constructor that throws gets no destructor call, so the connection is closed by hand.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    int test_event = 0, test_error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &test_event, &test_error, &major, &minor)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no XTEST extension");
    }
    root_ = DefaultRootWindow(display_);
    net_wm_name_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8_string_ = XInternAtom(display_, "UTF8_STRING", False);
    wm_name_ = XA_WM_NAME;
    wm_protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    wm_delete_window_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    // Windows that exist already send no CreateNotify and so never get a record.
    XSelectInput(display_, root_, SubstructureNotifyMask);
    // The round trip puts the subscription in force before the caller starts a program, whose
    // first window could otherwise be missed.
    XSync(display_, False);
}

XWindowWatch::~XWindowWatch()
{
    XCloseDisplay(display_);
}

bool XWindowWatch::wait_until(const std::function<bool()>& done, Clock::time_point deadline)
{
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    for (;;) {
        // Xlib's own queue has to be emptied before poll: events already read into it no longer
        // make the socket readable. XPending also flushes requests still buffered.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            handle(event, Clock::now());
        }
        // Checked ahead of the deadline, so even a deadline already past takes in what is queued
        // and can still return true.
        if (done()) {
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // With 250 ms left this sleeps 10 at most, so a condition that depends on time alone, with
        // no event to wake for, is noticed too.
        poll(&connection, 1, static_cast<int>(std::min<long>(left.count(), 10)));
    }
}

Window XWindowWatch::find(const std::string& title) const
{
    Window found = 0;
    // Creation numbers start at 0, so -1 lets the first window win. Of two live windows with one
    // title, numbered 0 and 3, the second is found; once that is destroyed, the first.
    long newest = -1;
    for (const auto& [id, window] : windows_) {
        if (!window.destroyed && window.title == title && window.created > newest) {
            found = id;
            newest = window.created;
        }
    }
    return found;
}

void XWindowWatch::click(Window window, int x, int y)
{
    int root_x = 0, root_y = 0;
    Window child = 0;
    // XTEST moves the pointer in root coordinates: for a window at (100, 50), a click at (10, 20)
    // goes to (110, 70), and to whichever window is on top there.
    XTranslateCoordinates(display_, window, root_, x, y, &root_x, &root_y, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void XWindowWatch::request_close(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = wm_protocols_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(wm_delete_window_);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window, which decides whether to close.
    XSendEvent(display_, event.xclient.window, False, NoEventMask, &event);
    XSync(display_, False);
}

void XWindowWatch::forget_all()
{
    for (auto& [id, window] : windows_) {
        if (window.damage && !window.destroyed) {
            XDamageDestroy(display_, window.damage);
        }
    }
    // Brings in whatever the server has sent about the old windows, so that none of it leaks into
    // the next run. A CreateNotify is thrown away as well, so the next program must not have
    // started yet.
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
    }
    windows_.clear();
}

// Damage is asked for as each top-level appears, before its program can draw in it; the
// window may have been titled and mapped before the harness asked to hear of it, so both
// are read once more afterwards.
void XWindowWatch::watch(Window window)
{
    if (windows_.count(window)) {
        return;
    }
    WatchedWindow& watched = windows_[window];
    watched.created = created_++;
    XSelectInput(display_, window, StructureNotifyMask | PropertyChangeMask);
    // Raw rectangles report each drawing without the damage having to be subtracted in between,
    // which last_damage relies on.
    watched.damage = XDamageCreate(display_, window, XDamageReportRawRectangles);
    read_title(window, watched);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes)) {
        watched.width = attributes.width;
        watched.height = attributes.height;
        // If the window is mapped by now, its MapNotify may still be queued; handle() skips that
        // one because mapped is set, and this time stands.
        if (attributes.map_state != IsUnmapped) {
            watched.mapped = true;
            watched.mapped_at = Clock::now();
        }
    }
}

// Prefers the UTF-8 _NET_WM_NAME and falls back to WM_NAME; when neither can be read, the former
// title stays.
void XWindowWatch::read_title(Window window, WatchedWindow& watched)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so 256 reads up to 1024 bytes of title.
    if (XGetWindowProperty(display_, window, net_wm_name_, 0, 256, False, utf8_string_, &type,
                           &format, &count, &after, &data) == Success &&
        data && type == utf8_string_) {
        watched.title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
        return;
    }
    if (data) {
        XFree(data);
    }
    char* name = nullptr;
    if (XFetchName(display_, window, &name) && name) {
        watched.title = name;
        XFree(name);
    }
}

void XWindowWatch::handle(const XEvent& event, Clock::time_point now)
{
    if (event.type == damage_event_base_ + XDamageNotify) {
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (auto it = windows_.find(damage.drawable); it != windows_.end()) {
            if (it->second.damage_events++ == 0) {
                it->second.first_damage = now;
            }
            it->second.last_damage = now;
        }
        return;
    }
    switch (event.type) {
        case CreateNotify:
            if (event.xcreatewindow.parent == root_) {
                watch(event.xcreatewindow.window);
            }
            break;
        case MapNotify:
            // Map events arrive twice, through the root's subscription and the window's own; the
            // check keeps the first time. After an unmap, a new map sets the time afresh.
            if (auto it = windows_.find(event.xmap.window);
                it != windows_.end() && !it->second.mapped) {
                it->second.mapped = true;
                it->second.mapped_at = now;
            }
            break;
        case ConfigureNotify:
            if (auto it = windows_.find(event.xconfigure.window); it != windows_.end()) {
                WatchedWindow& watched = it->second;
                // Moves and the second copy of the same event leave the size equal and count
                // nothing.
                if (event.xconfigure.width != watched.width ||
                    event.xconfigure.height != watched.height) {
                    watched.width = event.xconfigure.width;
                    watched.height = event.xconfigure.height;
                    if (watched.mapped_at != Clock::time_point{}) {
                        ++watched.resized_while_mapped;
                    }
                }
            }
            break;
        case UnmapNotify:
            if (auto it = windows_.find(event.xunmap.window); it != windows_.end()) {
                it->second.mapped = false;
            }
            break;
        // The record is kept, so its figures can still be read after the window has gone.
        case DestroyNotify:
            if (auto it = windows_.find(event.xdestroywindow.window); it != windows_.end()) {
                it->second.destroyed = true;  // its damage object went with it
                it->second.mapped = false;
            }
            break;
        case PropertyNotify:
            if (event.xproperty.atom == net_wm_name_ || event.xproperty.atom == wm_name_) {
                if (auto it = windows_.find(event.xproperty.window); it != windows_.end()) {
                    read_title(it->first, it->second);
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace stopwatch
