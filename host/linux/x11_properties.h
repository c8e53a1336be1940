#pragma once

// Replies to property requests, read through xcb-ewmh: each takes the reply of its
// cookie, and gives nothing where the property is absent or of another type.

#include <xcb/xcb_ewmh.h>

#include <cstdint>

namespace orvel {

// The request for the window manager's check window that a window names, the root or the check
// window itself: the same request for both, whichever of the two the library's own getter takes in
// the version at hand.
xcb_get_property_cookie_t AskForSupportingWmCheck(xcb_ewmh_connection_t* ewmh, xcb_window_t window);

// The window that a property names; none without one.
xcb_window_t OneWindow(xcb_ewmh_connection_t* ewmh, xcb_get_property_cookie_t cookie);

}  // namespace orvel
