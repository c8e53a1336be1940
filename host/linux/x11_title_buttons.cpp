/*
 * Reads the running window manager's name over the X connection and, only where it is exactly
 * "KWin", replaces the window's type with utility first and normal second. The name takes two
 * reads: a property of the root window gives the id of a check window, and a property of that
 * window holds the name. Each lookup waits for the server's reply. A lookup that fails ends in an
 * empty name, which leaves the window's type as it was.
 */
#include "x11_title_buttons.h"

#include <xcb/xcb.h>

#include <array>
#include <string>
#include <string_view>

#include "xcb_owned.h"

namespace orvel {
namespace {

// The 0 lets the server create a name it has not met, so XCB_ATOM_NONE comes back only when the
// request itself fails.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    const XcbOwned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Reads at most 64 units of four bytes, so a longer value is cut off after 256 bytes.
XcbOwned<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                            xcb_atom_t property, xcb_atom_t type) {
    return XcbOwned<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 64), nullptr));
}

// The name that the window manager gives itself on its check window.
std::string WindowManagerName(xcb_connection_t* connection, xcb_window_t root) {
    const XcbOwned<xcb_get_property_reply_t> check =
        Property(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // A property that is not set still gives a reply, with format 0, so the null test alone would
    // let the read below run on no value.
    if (check == nullptr || check->format != 32 || xcb_get_property_value_length(check.get()) < 4) {
        return {};
    }
    const auto wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    const XcbOwned<xcb_get_property_reply_t> name =
        Property(connection, wm, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"));
    if (name == nullptr || name->format != 8) {
        return {};
    }
    // The value has no terminating zero, so the string is built from its length.
    return {static_cast<const char*>(xcb_get_property_value(name.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(name.get()))};
}

}  // namespace

void AskForCloseButtonOnly(xcb_connection_t* connection, std::uint32_t root, std::uint32_t window) {
    if (WindowManagerName(connection, root) != "KWin") {
        return;
    }
    // Normal after it, for whoever does not know utility windows.
    const std::array<xcb_atom_t, 2> types{Atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY"),
                                          Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(types.size()), types.data());
    // Requests wait in xcb's buffer until it is flushed; the change has to reach the server before
    // the window is mapped.
    xcb_flush(connection);
}

}  // namespace orvel
