/*
 * Talks to the X server beside Qt to give a window its owner, type and modal state. Names become
 * atoms first; the state list is then read, changed and written back whole. Both writers end in a
 * flush, since xcb only buffers a request until then.
 */
#include "qt_x11_requests.h"

#include <QGuiApplication>
#include <cstring>

namespace platform::qt {

std::vector<xcb_atom_t> intern_atoms(xcb_connection_t* connection,
                                     std::initializer_list<const char*> names)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const char* name : names) {
        // This only queues the request and returns a cookie; reading the reply here would cost a
        // round trip for each name. The 0 has the server create an atom that does not exist yet.
        cookies.push_back(
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name));
    }
    std::vector<xcb_atom_t> atoms;
    atoms.reserve(names.size());
    for (const xcb_intern_atom_cookie_t& cookie : cookies) {
        ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
        // A failed reply still fills its place, so callers can index the result by the order of
        // their names.
        atoms.push_back(reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
    }
    return atoms;
}

std::vector<xcb_atom_t> atom_list(xcb_connection_t* connection, xcb_window_t window,
                                  xcb_atom_t property)
{
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) {
        return {};
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, four to an atom: 12 bytes make 3 atoms. They are copied out before
    // the reply is freed.
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_connection_t* x11_connection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
}

void write_transient_for(xcb_connection_t* connection, xcb_window_t window, xcb_window_t owner)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &owner);
    xcb_flush(connection);
}

void write_dialog_type_and_state(xcb_connection_t* connection, xcb_window_t window, bool modal)
{
    const std::vector<xcb_atom_t> atoms = intern_atoms(
        connection,
        {"_NET_WM_WINDOW_TYPE", modal ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL",
         "_NET_WM_STATE", "_NET_WM_STATE_MODAL"});
    const xcb_atom_t net_wm_window_type = atoms[0], type = atoms[1], net_wm_state = atoms[2],
                     modal_state = atoms[3];
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, net_wm_window_type,
                        XCB_ATOM_ATOM, 32, 1, &type);
    std::vector<xcb_atom_t> states = atom_list(connection, window, net_wm_state);
    // Taken out even when it is about to be added, so that the list does not hold it twice.
    std::erase(states, modal_state);
    if (modal) {
        states.push_back(modal_state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, net_wm_state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

}  // namespace platform::qt
