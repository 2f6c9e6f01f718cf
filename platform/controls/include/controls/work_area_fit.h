#pragma once

#include "controls/native_window.h"

namespace platform {

// Where a top-level window's outer rectangle goes so that all of it lies in `area`, the part
// of a screen windows may cover: unchanged if it fits; otherwise moved the least distance
// that makes it fit, after a side longer than the area's was cut to the area's length. An
// empty area (no screen known) leaves the window as it is.
NativeRect fit_in_work_area(const NativeRect& window, const NativeRect& area);

}  // namespace platform
