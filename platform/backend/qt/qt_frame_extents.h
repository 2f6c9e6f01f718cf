#pragma once

#include <QMargins>
#include <QWidget>
#include <optional>

#include <xcb/xcb.h>

namespace platform::qt {

// A request to the window manager for the frame it will put around a top-level window,
// made before the window is first mapped (_NET_REQUEST_FRAME_EXTENTS), so that the window's
// client area can be sized once instead of again after the frame arrives. The request goes
// out when this is made, and the window manager answers while the window is being built.
class FrameExtentsRequest {
public:
    // Creates the window's native window. Asks nothing when not on X11 or when no running
    // window manager takes such requests.
    explicit FrameExtentsRequest(QWidget& window);

    // The window manager's answer in Qt's pixels (the window manager's divided by the
    // screen's scale), waited for up to a few tens of milliseconds; empty without one.
    std::optional<QMargins> answer() const;

private:
    xcb_connection_t* connection_ = nullptr;  // null when nothing was asked
    xcb_window_t window_ = 0;
    xcb_atom_t net_frame_extents_ = 0;
    qreal pixel_ratio_ = 1;  // screen pixels to one of Qt's
};

}  // namespace platform::qt
