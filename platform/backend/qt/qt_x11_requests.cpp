/*
 * Fetches atoms and atom-list properties over XCB, turning a failed request into XCB_ATOM_NONE or
 * an empty list.
 */
#include "qt_x11_requests.h"

#include <cstring>

namespace platform::qt {

std::vector<xcb_atom_t> intern_atoms(xcb_connection_t* connection,
                                     std::initializer_list<const char*> names)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const char* name : names) {
        // The 0 has the server create a missing atom, so an unknown name still gets one.
        cookies.push_back(
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name));
    }
    std::vector<xcb_atom_t> atoms;
    atoms.reserve(names.size());
    for (const xcb_intern_atom_cookie_t& cookie : cookies) {
        ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
        // A failed name keeps its slot, so results match `names` by index.
        atoms.push_back(reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
    }
    return atoms;
}

std::vector<xcb_atom_t> atom_list(xcb_connection_t* connection, xcb_window_t window,
                                  xcb_atom_t property)
{
    // The length counts 4-byte units: at most 1024 atoms are read.
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    // An absent property still gets a reply, with type none and format 0.
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) {
        return {};
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 make 3 atoms, copied before `reply` frees them.
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / 4};
}

}  // namespace platform::qt
