#pragma once

#include <string>
#include <vector>

namespace platform::qt {

// The value of an environment variable, empty when it is not set.
std::string environment(const char* name);

// The platforms Qt will try, in order, read from the environment as Qt reads it: Qt picks
// its platform from the environment only (the command line it is given holds nothing else).
std::vector<std::string> platforms_qt_tries();

// Whether the platform Qt tries first shows windows on a window system (X11 or Wayland),
// whose start-up leaves time for work beside it; offscreen, minimal and the like do not.
bool first_platform_has_window_system();

}  // namespace platform::qt
