#pragma once

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace platform::qt {

// The few X requests the backend makes itself, beside Qt, where Qt has no interface for what
// a window manager is to be told or asked. Each waits for its replies, so they are made in
// batches: every request goes out before the first reply is read.

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The atoms of `names`, in their order, in one round trip to the server; XCB_ATOM_NONE for
// one the server did not answer.
std::vector<xcb_atom_t> intern_atoms(xcb_connection_t* connection,
                                     std::initializer_list<const char*> names);

// The atoms of a window's list-of-atoms property; none when it has none.
std::vector<xcb_atom_t> atom_list(xcb_connection_t* connection, xcb_window_t window,
                                  xcb_atom_t property);

// The application's X connection, or null off X11 (offscreen, Wayland).
xcb_connection_t* x11_connection();

// Tells the window manager that `window` is a dialog kept above `owner`
// (WM_TRANSIENT_FOR).
void write_transient_for(xcb_connection_t* connection, xcb_window_t window, xcb_window_t owner);

// Sets `window`'s type to a dialog's or a normal window's, and adds or removes the modal
// state; the window's other states (Qt's, or ones the window manager left) stay as they are.
void write_dialog_type_and_state(xcb_connection_t* connection, xcb_window_t window, bool modal);

}  // namespace platform::qt
