// Whether Qt will find a display, found out before Qt is started: a QApplication that finds
// none aborts the process with a core dump. Qt picks its platform from the environment only
// (the command line it is given holds nothing else), so this reads the same variables.
#include <string>

#include <errno.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include "controls/native_application.h"
#include "qt_platform_choice.h"

namespace platform {

namespace {

bool x_server_accepts_connection()
{
    // xcb_connect returns a connection object even when it fails; it must be freed either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

// The Wayland client library connects to $WAYLAND_DISPLAY (default wayland-0), a socket in
// $XDG_RUNTIME_DIR unless the name is an absolute path.
bool wayland_socket_exists()
{
    std::string name = qt::environment("WAYLAND_DISPLAY");
    if (name.empty()) {
        name = "wayland-0";
    }
    if (name.front() != '/') {
        const std::string runtime_dir = qt::environment("XDG_RUNTIME_DIR");
        if (runtime_dir.empty()) {
            return false;
        }
        name = runtime_dir + "/" + name;
    }
    struct stat status {};
    return stat(name.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace

std::string NativeApplication::display_problem()
{
    std::string reasons;
    auto add_reason = [&reasons](const std::string& reason) {
        if (reasons.find(reason) == std::string::npos) {
            reasons += (reasons.empty() ? "" : " and ") + reason;
        }
    };
    for (const std::string& platform : qt::platforms_qt_tries()) {
        if (platform == "xcb") {
            if (x_server_accepts_connection()) {
                return "";
            }
            const std::string display = qt::environment("DISPLAY");
            add_reason(display.empty() ? "DISPLAY is not set"
                                       : "the X server at DISPLAY=" + display + " does not answer");
        } else if (platform.rfind("wayland", 0) == 0) {
            if (wayland_socket_exists()) {
                return "";
            }
            const std::string display = qt::environment("WAYLAND_DISPLAY");
            add_reason(display.empty()
                           ? "WAYLAND_DISPLAY is not set"
                           : "no Wayland compositor listens at WAYLAND_DISPLAY=" + display);
        } else {
            return "";  // offscreen, minimal, vnc, a framebuffer: nothing to connect to first
        }
    }
    if (reasons.empty()) {
        return "";  // QT_QPA_PLATFORM names no platform; Qt reports that itself
    }
    return "no display: " + reasons +
           "; set DISPLAY or WAYLAND_DISPLAY to a running display, or run under Xvfb (xvfb-run " +
           program_invocation_short_name + ")";
}

}  // namespace platform
