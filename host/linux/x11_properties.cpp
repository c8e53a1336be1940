#include "x11_properties.h"

namespace orvel {

xcb_get_property_cookie_t AskForSupportingWmCheck(xcb_ewmh_connection_t* ewmh,
                                                  xcb_window_t window) {
    return xcb_get_property(ewmh->connection, 0, window, ewmh->_NET_SUPPORTING_WM_CHECK,
                            XCB_ATOM_WINDOW, 0, 1);
}

xcb_window_t OneWindow(xcb_ewmh_connection_t* ewmh, xcb_get_property_cookie_t cookie) {
    xcb_window_t window = XCB_WINDOW_NONE;
    return xcb_ewmh_get_window_reply(ewmh, cookie, &window, nullptr) != 0
               ? window
               : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace orvel
