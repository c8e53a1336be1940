#include "ewmh_connection.h"

namespace orvel {

EwmhConnection::EwmhConnection(xcb_connection_t* connection) {
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection, &ewmh_);
    // Takes the cookies, and on failure what it had allocated, with it.
    ready_ = cookies != nullptr && xcb_ewmh_init_atoms_replies(&ewmh_, cookies, nullptr) != 0;
}

EwmhConnection::~EwmhConnection() {
    if (ready_) {
        xcb_ewmh_connection_wipe(&ewmh_);
    }
}

}  // namespace orvel
