#pragma once

#include <QMargins>
#include <QWidget>
#include <optional>

namespace platform::qt {

// The frame the window manager will put around the top-level `window`, asked for before the
// window is first mapped (_NET_REQUEST_FRAME_EXTENTS), so that its client area can be sized
// once instead of again after the frame arrives. Creates the window's native window. Empty
// when not on X11, when no running window manager takes such requests, or when it has not
// answered within a few tens of milliseconds.
std::optional<QMargins> frame_extents_before_map(QWidget& window);

}  // namespace platform::qt
