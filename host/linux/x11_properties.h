#pragma once

// Replies to property requests, read through xcb-ewmh and xcb-icccm: each takes the reply of its
// cookie, and gives nothing where the property is absent or of another type.

#include <xcb/xcb_ewmh.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvel {

// The windows of a list property.
std::optional<std::vector<std::uint32_t>> Windows(xcb_ewmh_connection_t* ewmh,
                                                  xcb_get_property_cookie_t cookie);

// The window that a property names; none without one.
xcb_window_t OneWindow(xcb_ewmh_connection_t* ewmh, xcb_get_property_cookie_t cookie);

// Whether an atom list property holds any of these.
bool ListsAnyOf(xcb_ewmh_connection_t* ewmh, xcb_get_property_cookie_t cookie,
                std::span<const std::uint32_t> wanted);

// The class name of WM_CLASS, as xcb_icccm_get_wm_class asks for it; empty without one.
std::string ClassReply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie);

}  // namespace orvel
