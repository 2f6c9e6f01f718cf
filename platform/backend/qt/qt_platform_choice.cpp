#include "qt_platform_choice.h"

#include <cstdlib>

namespace platform::qt {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// QT_QPA_PLATFORM is one platform or a ';'-separated list Qt tries in turn, each name
// optionally followed by ":options". Unset, Qt tries Wayland first in a Wayland session.
std::vector<std::string> platforms_qt_tries()
{
    const std::string setting = environment("QT_QPA_PLATFORM");
    if (setting.empty()) {
        if (environment("XDG_SESSION_TYPE") == "wayland") {
            return {"wayland", "xcb"};
        }
        return {"xcb"};
    }
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= setting.size()) {
        std::size_t end = setting.find(';', start);
        if (end == std::string::npos) {
            end = setting.size();
        }
        std::string entry = setting.substr(start, end - start);
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty()) {
            names.push_back(entry);
        }
        start = end + 1;
    }
    return names;
}

bool first_platform_has_window_system()
{
    const std::vector<std::string> platforms = platforms_qt_tries();
    return !platforms.empty() &&
           (platforms.front() == "xcb" || platforms.front().rfind("wayland", 0) == 0);
}

}  // namespace platform::qt
