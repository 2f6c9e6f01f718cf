#include "qt_frame_extents.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "qt_x11_requests.h"

namespace platform::qt {

namespace {

// How long a window manager that says it takes requests gets to answer one. Openbox answers
// within a millisecond; one that has died leaves its _NET_SUPPORTED behind and never does.
constexpr auto answer_time = std::chrono::milliseconds(50);

enum AtomIndex { net_supported, net_request_frame_extents, net_frame_extents };

bool window_manager_takes_requests(xcb_connection_t* connection, xcb_window_t root,
                                   const std::vector<xcb_atom_t>& atoms)
{
    const std::vector<xcb_atom_t> supported = atom_list(connection, root, atoms[net_supported]);
    return std::ranges::find(supported, atoms[net_request_frame_extents]) != supported.end();
}

std::optional<QMargins> read_frame_extents(xcb_connection_t* connection, xcb_window_t window,
                                           xcb_atom_t net_frame_extents)
{
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, net_frame_extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    // Left, right, top, bottom.
    const auto* extents = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                    static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

}  // namespace

FrameExtentsRequest::FrameExtentsRequest(QWidget& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection =
        x11 && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
    if (!connection) {
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::vector<xcb_atom_t> atoms = intern_atoms(
        connection, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    if (!window_manager_takes_requests(connection, root, atoms)) {
        return;
    }
    connection_ = connection;
    window_ = static_cast<xcb_window_t>(window.winId());
    pixel_ratio_ = window.devicePixelRatioF();
    net_frame_extents_ = atoms[net_frame_extents];

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window_;
    request.type = atoms[net_request_frame_extents];
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
}

// The answer is a property on the window. The events telling of it go to Qt, which reads
// them on a thread of its own, so the property itself is read until it is there.
std::optional<QMargins> FrameExtentsRequest::answer() const
{
    if (!connection_) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + answer_time;
    for (;;) {
        if (std::optional<QMargins> extents =
                read_frame_extents(connection_, window_, net_frame_extents_)) {
            // The window manager counts screen pixels; a scaled Qt places windows in pixels
            // of its own, rounded as Qt rounds the frame it reports later.
            const auto scaled = [this](int pixels) { return qRound(pixels / pixel_ratio_); };
            return QMargins(scaled(extents->left()), scaled(extents->top()),
                            scaled(extents->right()), scaled(extents->bottom()));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace platform::qt
