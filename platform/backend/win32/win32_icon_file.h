#pragma once

#include <string_view>

#include "platform/backend/win32/win32_handles.h"

namespace platform::win32 {

// The two icons a window shows, made from the images of one .ico file: the big one (Alt+Tab,
// the taskbar) and the small one (the title bar), each from the file's image the system
// finds best for its size.
struct WindowIcons {
    IconHandle big;
    IconHandle small_icon;
};

// Throws Exception, naming what is wrong and where, when the bytes are not an icon file
// or the system cannot make an icon of the image chosen.
WindowIcons icons_from_file(std::string_view icon_file);

}  // namespace platform::win32
